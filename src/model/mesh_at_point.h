// Meshing the region closed by node chains around a point, and the loop of node-chain end
// nodes around a point.
#pragma once

#include <cstdint>
#include <vector>

namespace quelm::model {

// Meshes the region around (x, y) into a superelement. Does nothing (status unchanged) while
// `ndchn_with_nodes` is 0. Status out: 0 meshed, 1 a mesh exists at the point, 2 the point lies
// in no closed region (or the region could not be meshed); a negative status in keeps the
// messages from being shown.
void mesh_se_at_point(float x, float y, int& status);

// The closed loop of node-chain end nodes around (x, y), walked clockwise: it starts at the
// chain whose start node is nearest to the point (the first in table order on equal
// distances), oriented so that the point lies to its right. `nearest` receives that start
// node. Status 0 when the loop closed (the first node is not repeated at the end); 1 when no
// loop was found (empty list: no chains, a dead end, or a walk that never closes, which stops
// once it has used every chain twice); 3 an overlapping chain was met (the list holds the
// nodes walked so far).
int find_se_loop(float x, float y, int& nearest, std::vector<std::int32_t>& loop);

}  // namespace quelm::model
