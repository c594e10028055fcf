// Where a point lies relative to the polygon of a loop of nodes: the outer boundary of a model
// given as its node list, or, without a list, the loop of node chains around the point.
#pragma once

#include <cstdint>
#include <span>

namespace quelm::model {

// Results of pnt_in_node_loop.
inline constexpr int kNodeLoopInside = 0;
inline constexpr int kNodeLoopOn = 1;
inline constexpr int kNodeLoopOutside = 2;

// `pnt_in_node_loop`: with a non-empty `nodes` the polygon runs through the listed nodes in
// order (status 0); with an empty list it is the loop of node chains around the point, and the
// status is that of the loop search (non-zero: no loop, result 1). Result 0 inside, 1 on the
// outline (also for a polygon of fewer than two points), 2 outside, -2 degenerate polygon.
int pnt_in_node_loop(float x, float y, std::span<const std::int32_t> nodes, int& status);

}  // namespace quelm::model
