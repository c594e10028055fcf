// The meshing commands: the superelement around a point is defined and meshed, every enclosed
// region of the model is meshed, a superelement is meshed again at first order or raised to
// second order, and the order of the node chains is read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/status.h"
#include "model/regions/se_cycles.h"

namespace quelm::model {

// Statuses of the superelement definition at a point.
inline constexpr int kSeDefined = 0;
inline constexpr int kSeMeshAtPoint = 1;   // an element already lies at the point
inline constexpr int kSeNoCycle = 2;       // no cycle encloses the point, or none made coherent
inline constexpr int kSeOverlap = 3;       // overlapping or open chains
inline constexpr int kSeTooFewChains = 6;  // a cycle of fewer than two chains

// Statuses of the whole-model meshing.
inline constexpr int kMeshNoChains = 55;
inline constexpr int kMeshSeFailed = 56;

// Defines the superelement enclosed by the node chains around (x, y), joining enclosed chains
// (two attempts), without meshing it; the cycle is walked from the free chain with the nearest
// chord midpoint, else the farthest, else the chain closest to the point; `chains` gets its
// signed boundary list. Status 0 (`se` set), 1, 2 (no cycle around the point, or the cycle was
// not made coherent), 3 with "! Overlapping Node-chains" or " Closed loop of node-chains around
// of (+) not found 2 !!" in `message`, 6.
[[nodiscard]] int mesh_se_point(float x, float y, int& se, std::vector<std::int32_t>& chains,
                                std::string& message);

// Defines and meshes the superelement at (x, y) without the sliver passes. Nothing while node
// chains are contours only (`status_in` then comes back as it was). A negative `status_in`
// keeps the point-exists text from the graphics window. Status: that of the mesh driver, 1 a
// mesh exists at the point, 3 no usable cycle.
Status mesh_se_short(float x, float y, int status_in = 0);
// Its first step: refuses a point that lies in a mesh (status 1), else defines the superelement.
[[nodiscard]] int find_or_def_se_short(float x, float y, int& se, SeCycle& cycle,
                                       std::string& message);
// The definition of mesh_se_short: one cycle search, no joining, no element test. Status 0, or 3
// with " X0,Y0, outside nodechain" or the overlap texts.
[[nodiscard]] int def_se_at_point_short(float x, float y, int& se, SeCycle& cycle,
                                        std::string& message);

// Meshes every region of the model that is enclosed by node chains and not meshed yet. Status 0,
// 55 no node chain, 56 the meshing of a superelement failed (" No Mesh_generation !!"), or a
// swap failure of the driver. `elem_order` becomes 1 when a region with mixed chains is met.
[[nodiscard]] int mesh_all_se(int& elem_order, int improve, int free_mode);
// Meshes one superelement found by mesh_all_se; `chain_class` is the order class of its chains.
[[nodiscard]] int mesh_loop_se(int se, int& elem_order, int improve,
                               const std::vector<std::int32_t>& outline, int free_mode,
                               int chain_class);

// Meshes a superelement whose chains mix first and second order again at first order when one
// of its chain middle nodes is not part of its mesh, keeping the material data of its record
// and elements. `se` returns the key of the superelement afterwards.
int remesh_mixed_se(int& se);

// Raises the superelement at (x, y) to second-order elements. Status 0, or 1 with " Generate mesh
// first, there is no mesh", " Superelement not found", or after a failed conversion (the model
// is then put back from the undo copy saved on entry).
[[nodiscard]] int se_to_second_order_at(float x, float y, std::string& message);

}  // namespace quelm::model
