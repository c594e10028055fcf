// Meshing commands of the mesh generation: every region of the model enclosed by node chains,
// and the re-mesh of a superelement whose node chains are of mixed order.
#pragma once

namespace quelm::model {

inline constexpr int kMeshNoChains = 55;  // the model has no node chain
inline constexpr int kMeshSeFailed = 56;  // the meshing of a superelement failed

// Meshes every region that node chains enclose and no element covers yet. Status 0, 55, or 56
// with " No Mesh_generation !!" on the message line.
int mesh_all_se();

// When the boundary chains of superelement `se` mix chains with and without a middle node and a
// middle node stands on no element, the superelement is meshed again at first order around the
// centre of its first element, keeping its record fields and the type word, superelement word
// and values of that element; `se` returns the key of the re-made superelement. Status 0, or
// the status of the meshing.
int remesh_mixed_se(int& se);

}  // namespace quelm::model
