// The mesh type of a superelement from its boundary, and the repair of a model whose node
// chains mix first-order segments and segments with a middle node.
#pragma once

#include <cstdint>
#include <vector>

namespace quelm::model {

// The boundary ring of a superelement for the mesh generators: node keys in boundary order
// (clockwise) with their coordinates, and the two division counts of a mapped region.
struct SeRing {
  std::vector<std::int32_t> nodes;
  std::vector<float> x, y;
  int divisions_1 = 0, divisions_2 = 0;
};

// Collects the boundary of superelement `se` into the ring (chain end nodes, or all boundary
// nodes with the chains' middle nodes when they carry some while meshing first order) and,
// unless `mesh_type` is 3 on entry, decides the mesh type by the corner analysis (3 free,
// 1 or -2 mapped; the ring then starts at a corner). `element_count` is the number of elements
// of the model. Key 0 leaves everything as it was. A boundary node not in use stops the run
// with "( ' Data structure error: subroutine DEF_SE_MESH' )". Status 0.
int def_se_typ(int se, int& mesh_type, SeRing& ring, int& element_count);

// After building: with node chains of mixed order, re-meshes the superelements whose boundary
// mixes them and splits first-order quadrilaterals along chains with a middle node. Later
// meshing is first order in every case.
void se_to_higher_order();

// In a mesh of mixed element order: a superelement whose chains all carry middle nodes is raised
// to second order; in one whose chains are mixed each 4-node quadrilateral with an edge along
// a chain with a middle node m becomes the three triangles (p, m, r), (m, q, s), (r, m, s)
// (p, q the edge, r before p, s after q), which keep the superelement and values of the
// quadrilateral.
void se_split_mixed_quads();

}  // namespace quelm::model
