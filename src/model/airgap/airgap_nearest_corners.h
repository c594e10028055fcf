// The air-gap join of models outside the polar system (linear machines, for example): the
// corners of the boundary loops of the two parts are found by the turn at each node, and the
// two nearest pairs of corners across the gap are joined by straight node chains.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quelm::model {

// Corners the lists hold at most for the first and the second loop.
inline constexpr int kNearestCornersMax1 = 40;
inline constexpr int kNearestCornersMax2 = 20;

// The corners of a loop of n nodes: visited in the order 2, 3, ..., n, 1 with their cyclic
// neighbours, a node is a corner when t = |2 pi - angle(node->prev, node->next)| in degrees is
// below 110 or above 330 (for a counter-clockwise loop t is the interior angle). At most `max`
// corners are listed, in visiting order.
std::vector<std::int32_t> loop_turn_corners(std::span<const std::int32_t> loop, int n,
                                            std::size_t max);

// `join_nearest_corners`: msg := "NODECHAINS FOUND", error := 0; the nearest pair of corners
// (first loop corner i, second loop corner j, first pair in list order on ties) and the nearest
// pair among the other corners of both lists are joined by two-node chains. With fewer than
// four corners in either loop: error 1, msg " not 4 corners ", nothing is laid. The message is
// blank-padded to len (len 0: no text).
void join_nearest_corners(std::span<const std::int32_t> loop1, int n1,
                          std::span<const std::int32_t> loop2, int n2, std::string& msg,
                          int& error, int len);

}  // namespace quelm::model
