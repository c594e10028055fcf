// The node-chain store: an ordered list of points becomes part of the model's plane network of
// node chains (or of geometry points and lines). End points that meet existing nodes are
// merged with them, existing nodes on the new path split it, new points on existing chains
// split those, crossings split both, segments that exist already are dropped; then nodes and
// node-chain records (one per segment) are written and drawn.
//
// Merge tolerances are fractions of the current model window and of the pick distance, not of
// the model's units.
#pragma once

#include <span>
#include <string>

#include "model/chains/ndchn_state.h"
#include "model/db/db_room.h"

namespace quelm::model {

// Whether a store has been refused for want of room in a table since the watch was made: the
// node or node-chain table (or the point or line table) had no room for what a step of the
// store would write. The store checks before each step writes, so that no record is
// half-written and the network stays whole; a caller that lays several polylines puts the model
// back as it was at its call.
class ChainRoomWatch {
 public:
  ChainRoomWatch() : start_(ndchn_state().room_refusals) {}
  bool hit() const { return ndchn_state().room_refusals != start_; }
  // The refusal with the count its table holds now: "Model limit reached: node chains (80000
  // at most, 79990 in use)". Read after the model is put back, it names what the model holds.
  std::string text() const { return room_refusal_now(ndchn_state().last_room_refusal); }
  // The refusal with the count its table had reached when it ran full: "Model limit reached:
  // node chains (80000 at most, 80000 reached)", for a build that is put back as a whole.
  std::string reached_text() const {
    return room_refusal_reached(ndchn_state().last_room_refusal);
  }

 private:
  long start_;
};

// Whether chains of at most `points` points in all, laid within the box [x0, x1] x [y0, y1]
// (metres), certainly find room in the node and node-chain tables: the store writes at most a
// node and a chain for each point, for each crossing and split of a chain near the box (each
// crossed at most twice) and for each middle node, and the tables have four times that room.
// A caller that must put the model back after a refusal needs no copy of it then.
bool store_room_certain(double x0, double y0, double x1, double y1, int points);

// Whether the node and node-chain tables have room for a run of `chains` new chains through
// `nodes` new nodes, each chain with its middle node where the model's chains carry them
// (ndchn_mid_node). Without room the refusal is counted for ChainRoomWatch with the table's
// text, as the store counts its own: a routine that lays chains outside the store asks this
// before it writes and leaves the run unlaid.
bool chain_run_room(int nodes, int chains);

// Stores the polyline of n points (x[0..n-1], y[0..n-1]) as node chains (mode 1) or geometry
// lines (mode 0), segment by segment. The first and last point are moved onto the node or
// chain they snap to. While `ndchn_with_nodes` is 0 the polyline is only drawn and status
// becomes 0; otherwise the status word is left as it was. The pick distance is 0.01 while the
// store runs and is restored on every return.
void ndchn_store(int n, std::span<float> x, std::span<float> y, int& status, int mode);

// Result of find_ndchn_point.
inline constexpr int kHitNone = 0;
inline constexpr int kHitEndNode = 2;
inline constexpr int kHitChain = 3;

// Looks for an end node of a node chain, else a point on a node chain, near (x, y) within a
// radius set by `kind` (a fraction of the pick distance times the window size); `node` in is a
// node that must not be found. An end node found: (x, y) := its coordinates, hit 2, node and
// chain set. A chain hit: (x, y) := the foot on the chain (along the arc for arc chains), hit
// 3, node 0, chain 0. Nothing found: hit 0, chain 0, node and (x, y) unchanged. Sets the store
// mode to 1 when node chains exist, else to 0.
void find_ndchn_point(float& x, float& y, int& hit, int kind, int& node, int& chain);

// Stores a polyline with the store kind's tolerances: |n| points, a negative n skips the
// crossing step; arc non-zero stores arc chains (or lines) with negative end keys. Status in:
// negative suppresses drawing; out: 1 when a work-list limit was reached (nothing of this
// polyline is then written) or a table has no room for what a step would write (the refusal
// counted for ChainRoomWatch; the steps before it stay written, each whole), 0 otherwise,
// unchanged when no chain (or line) existed and every table had room. The
// caller's lists lose points closer than the merge distance (kinds other than 5).
void store_ndchn_geom(std::span<float> x, std::span<float> y, int n, int arc, int kind,
                      int& status);

// Writes the middle node of a new chain from start to end (signed keys) when the node-chain
// order flag is 2.0 or more: at the polar mean (mean radius, mean of the angles on one branch)
// for an arc chain (negative start) or in the polar coordinate system, else at the mean of the
// coordinates. Returns its key, 0 when none is made.
int ndchn_mid_node(int start, int end);

}  // namespace quelm::model
