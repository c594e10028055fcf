// Superelements from closed cycles of node chains. Given a point, a start chain near it is
// chosen and the walk goes from chain to chain, at every node into the chain that turns most to
// the right, so the cycle found bounds the region on the point's side of the start chain and
// runs clockwise around it; the point must then lie in the cycle's polygon.
//
// The cycle comes back as the polygon of the chain end nodes in walking order (one point per
// chain) and the signed chain list (positive: walked from start to end node), which is what a
// superelement stores as its boundary.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quelm::model {

// Statuses of the walks.
inline constexpr int kCycleFound = 0;
inline constexpr int kCycleNone = 1;     // no start chain, a missing node, or the point outside
inline constexpr int kCycleOverlap = 3;  // overlapping chains: the walk did not close

// Largest polygon of a walk; a walk that reaches it has not closed.
inline constexpr int kMaxCyclePoints = 79999;

struct SeCycle {
  std::vector<float> x, y;           // polygon, cartesian metres
  std::vector<std::int32_t> chains;  // signed chain keys

  int count() const { return static_cast<int>(x.size()); }
  int nchains() const { return static_cast<int>(chains.size()); }
  void clear() {
    x.clear();
    y.clear();
    chains.clear();
  }
};

// The cycle around the point from the nearest free chain (a chain that is not an edge inside a
// mesh); the chain's chord midpoint and length come back too. With `accept_outside` the cycle
// is kept even when the point lies outside it.
int def_se_ndchs_senc(float px, float py, bool accept_outside, SeCycle& cycle, float& mid_x,
                      float& mid_y, float& chord_len);
// The outermost cycle around the point: the walk starts at the free chain farthest from it.
int def_se_ndchs_senc_max(float px, float py, SeCycle& cycle);
// The cycle around the point from the free chain whose chord comes closest to it, walked so that
// the point's side lies to its right. The region around the point is bounded by that chain even
// where chord midpoints of a neighbouring region lie nearer (a ring thinner than its chains are
// long), so this finds the cycle where the two searches above walk a neighbour. The point must
// lie in or on the polygon.
int def_se_ndchs_senc_closest(float px, float py, SeCycle& cycle);
// The cycle from the given start chain; the point decides the direction and must lie in or on
// the polygon.
int def_se_ndchs_senc_n(float px, float py, int start_chain, SeCycle& cycle);
// The cycle from the chain whose chord midpoint is nearest, traced in the picture while it is
// walked; no point test.
int def_se_ndchs(float px, float py, SeCycle& cycle);

// Start-chain searches by the squared distance from the point to the chord midpoint. Status 0
// found, 1 none (chain 0); the first three need at least two chains in the model.
int find_free_ndchn_near(float px, float py, int& chain, float& mid_x, float& mid_y,
                         float& chord_len);
int find_free_ndchn_far(float px, float py, int& chain);
// The free chain whose chord comes closest to the point (squared distance to the chord segment;
// ties: the lower key). When that closest place is an end node V, the chain returned is the one
// at V first counter-clockwise from the direction V -> point, and `from_node` is V (the chain
// is to be walked away from it); otherwise `from_node` is 0. Status 0 found, 1 none.
int find_free_ndchn_closest(float px, float py, int& chain, int& from_node);
// Over all chains; nothing found gives the point itself and length 0.
int find_ndchn_mid_near(float px, float py, int& chain, float& mid_x, float& mid_y,
                        float& chord_len);
// Over all chains, the last one wins ties; chain 0 without chains (status always 0).
int find_seed_ndchn(float px, float py, int& chain);

// Writes a new superelement with the boundary list: background colour, linear material, no
// winding, no velocity system (-1), no subregion, relative length 1. Returns its key.
int new_se_from_chains(std::span<const std::int32_t> chains);

// Defines the superelement around a seed point: the cycle, made coherent by joining enclosed
// chains until none is left, then written unless an element already contains the point. With
// `start_chain` 0 the cycle starts at the nearest free chain and is kept even when the point
// lies outside it; otherwise it starts at that chain (whose cycle around the point the caller
// has found) and must hold the point. Result: 0 written (key set), 1 the point is meshed
// already, 3 overlapping or open chains (message set), 6 no cycle, 2 the cycle could not be made
// coherent, kStatusModelLimit (db_room.h) when the tables had no room to join an island to it
// (the refusal in message).
int def_se_at_seed(float px, float py, int start_chain, int& se_key, SeCycle& cycle,
                   std::string& message);

// Seed chains of the whole-model meshing from the outer loop and, where given, the loop around
// the origin (closed node loops, read cyclically): chains that are not edges inside a mesh and
// whose ends carry no zero condition; `codes` (by chain key, sized by the caller) gets 1 for a
// chain with no element on either side, 2 for one with an element on one side.
void collect_seed_ndchns(std::span<const std::int32_t> outer, std::span<const std::int32_t> inner,
                         std::vector<std::int32_t>& seeds, std::vector<std::int32_t>& codes);

// Texts of the cycle definitions.
inline constexpr const char* kTextOverlapping = "! Overlapping Node-chains";
inline constexpr const char* kTextLoopNotFound =
    " Closed loop of node-chains around of (+) not found 2 !!";

}  // namespace quelm::model
