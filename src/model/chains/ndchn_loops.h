// Closed loops of node chains. The chains form a plane graph (nodes are its vertices, each
// chain an edge from its start to its end node); a walk keeps the face it traces on its right:
// at every node it turns into the chain reached first when the way back is turned
// counter-clockwise (the sharpest right turn), so a loop that encloses a point is walked
// clockwise around it. Every walk is bounded by the number of chains and ends with status 1
// when its loop does not close.
//
// Status words: 0 found (the loop closed), 1 nothing found, 3 an overlapping chain was met (it
// is highlighted and "Overlapping node-chain red. Delete airgap N-Cs, make new !! " shown; the
// green variant when node chains are drawn in colour 1, or for the region walk in the air-gap
// mode).
#pragma once

#include <cstdint>
#include <vector>

namespace quelm::model {

inline constexpr int kLoopFound = 0;
inline constexpr int kLoopNone = 1;
inline constexpr int kLoopOverlap = 3;

// Result of one walking step: the next chain, its middle node (magnitude), its far node and
// direction (+1 entered at its start, -1 at its end). On status 1 next, mid and far keep the
// values they had and the direction is 0.
struct LoopStep {
  int next = 0;
  int mid = 0;
  int far = 0;
  int dir = 0;
};

// The chain that continues the loop at `cur` after walking `chain` from `prev`: among the
// chains at cur other than the current one and other than one leading back to prev, the one
// with the smallest counter-clockwise angle from cur->prev to cur->far (strictly smaller wins,
// ties keep the lower key). An angle of 1e-6 or less is an overlap (status 3).
int next_ndchn_in_loop(int chain, int prev, int cur, LoopStep& step);
// The same step along the boundary of the meshed region: while the model has elements, chains
// with elements on both sides are passed over.
int next_region_ndchn(int chain, int prev, int cur, LoopStep& step);

// The loop around (x, y) as chain keys: started at `node` (in; 0 = at the chain end nearest to
// the point), at the chain there best aligned with the direction to the point, so that the point
// lies to the right of the first step. The first chain is not listed (a loop of n chains gives
// n - 1 keys). `node` returns the node the first chain was found at.
int find_ndchn_loop(float x, float y, int& node, std::vector<std::int32_t>& keys);

// The loop through the chain whose start node is nearest to (x, y), among chains whose end nodes
// belong to at most three elements, as node keys in walk order (the first node not repeated);
// x or y of 1e19 or more takes the first such chain. `node` returns the first chain's start.
int find_ndchn_nearest_pt(float x, float y, int& node, std::vector<std::int32_t>& nodes);
// As find_ndchn_nearest_pt without the element limit.
int find_ndchn_nearest(float x, float y, int& node, std::vector<std::int32_t>& nodes);
// The loop that bounds the meshed region seen from (x, y): first chain as find_ndchn_nearest_pt
// (none for |x| or |y| of 1e19 or more), walked in the node order of the element along it,
// along the region boundary.
int find_region_ndchn_loop(float x, float y, int& node, std::vector<std::int32_t>& nodes);
// The loop on the unmeshed side of the mesh boundary nearest to (x, y): the first chain is the
// one with elements on exactly one side whose midpoint is nearest; the meshed side stays on the
// left. Dead ends are walked out and back (their nodes appear twice).
int collect_ndchn_loop(float x, float y, int& node, std::vector<std::int32_t>& nodes);

}  // namespace quelm::model
