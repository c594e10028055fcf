// Closed loops of node chains: the walking step that turns into the sharpest right turn at a
// node, and the loop finder around a point. The node chains form a plane graph (nodes as
// vertices, chains as edges); a walk keeps the face it traces on its right-hand side.
#pragma once

#include <cstdint>
#include <vector>

namespace quelm::model {

// Status of the loop walks.
inline constexpr int kLoopFound = 0;
inline constexpr int kLoopNone = 1;
inline constexpr int kLoopOverlap = 3;

// The chain after `current` (walked from `previous` to `node`): among the other chains at the
// node, not leading back to `previous`, the one reached first when the way back is turned
// counter-clockwise. Returns the status; on 0 (or 3, an overlapping chain) the next chain, its
// middle node (absolute), its far node and its direction (+1 walked start to end, -1 back).
int next_ndchn_in_loop(int current, int previous, int node, int& next, int& middle, int& far,
                       int& direction);

// The closed loop of node chains through `node` around the point (x, y) (with node 0: through
// the chain end node nearest to the point; `node` returns the node the loop starts at). The
// signed chain keys in walk order, without the first chain (a loop of n chains gives n - 1
// keys); the point lies to the right of the walk. Status 0 found, 1 none (keys empty), 3 an
// overlapping chain stopped the walk.
int find_ndchn_loop(float x, float y, int& node, std::vector<std::int32_t>& keys);

}  // namespace quelm::model
