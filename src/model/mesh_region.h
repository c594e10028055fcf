// The mesh generation driver for one superelement: it chooses the generator for the
// superelement's type (row or step-averaging generator for four-sided regions, the front
// generator for any outline, also when a structured generator refuses), checks the model
// limits first, improves a free mesh, and raises the mesh to second order when the model is of
// second order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/mesh_ring.h"

namespace quelm::model {

// Arguments of one driver call besides the superelement key and the ring.
struct MeshRegionArgs {
  int se_type = 3;                    // superelement type; its absolute value selects the generator
  int elem_kind = 1;                  // in and out: 1, 2, 3 or 4 (element type of the new mesh)
  int elem_order = 1;                 // 1 or 2
  int n_a = 0, n_b = 0;               // segment counts of the two pairs of opposite sides
  int improve = 0;                    // 1 runs the boundary sliver passes
  std::vector<std::int32_t> outline;  // node loop around the region, for the sliver passes
  int free_mode = 1;                  // passed to the front generator (its sign flag)
};

// Meshes superelement `se` from the clockwise ring. Status 0, 1 after a failure (reported on
// the message line, with the reason in `message`: "Limit of nodes reached", "Limit of elements
// reached", "Define smaller node chains !!", " Must be a clockwise cycle !!", "Invalid number
// of nodes !!", " Mesh generation not ok"), or the positive status of the diagonal swap
// unchanged. The ring may come back changed (rotated, keys filled in).
int mesh_region(int& se, BoundaryRing& ring, MeshRegionArgs& args, std::string& message);

}  // namespace quelm::model
