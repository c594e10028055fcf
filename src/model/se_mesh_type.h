// The boundary ring and mesh type of a superelement before it is meshed, and the closed node
// loop around a point that the mesh improvement works within.
#pragma once

#include <cstdint>
#include <vector>

#include "model/mesh_ring.h"

namespace quelm::model {

// Fills the ring with the boundary nodes of the superelement in boundary order (the chain end
// nodes; the middle nodes too when the chains carry them and first-order elements are wanted)
// and, unless `type` is 3 on entry, classifies it: type 3, 1 or -2 with the segment counts
// n_a, n_b of the four-sided types (the ring then starts at the chosen corner). Key 0 does
// nothing. A ring node not in use stops the run. Status 0.
int def_se_typ(int se, int& type, BoundaryRing& ring, int& n_a, int& n_b);

// The closed loop of chain end nodes around (x, y), walked clockwise from the chain whose start
// node is nearest; `nearest` returns that node. Status 0 when the loop closed, else 1 with an
// empty loop.
int find_se_loop(float x, float y, int& nearest, std::vector<std::int32_t>& loop);

}  // namespace quelm::model
