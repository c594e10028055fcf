// Node chains from construction geometry: every geometry line covered by a straight chain
// whose node count follows its length (the last step of a CAD import and the node-chain
// menu's TCAD), the chain ends then joined across small gaps.
#pragma once

namespace quelm::model {

inline constexpr int kNoGeometryLines = 25;
inline constexpr int kTooManyGeometryLines = 26;
inline constexpr int kMaxGeometryLines = 20000;  // LNMAX

// `ndchn_from_geometry`: nodes is the node count asked for (below 2: every chain gets 2
// nodes). A line of length L gets NINT(nodes^0.9 * L / ref) + 1 nodes (at least 2; 3 for a
// line longer than the shortest reference m0), ref from the mean length of the lines between
// 0.2 m0 and 0.7 D (D the larger extent, m0 = min(0.02 D, mean length)). Status 0; 25 without
// geometry lines, 26 above 20000, each with its message; kStatusModelLimit (db_room.h) when the
// node or node-chain table has no room for the chains: the model is then as it was, the
// refusal on the message line ("Model limit reached: nodes (80000 at most, 79990 in use)").
void ndchn_from_geometry(int& status, int nodes);

}  // namespace quelm::model
