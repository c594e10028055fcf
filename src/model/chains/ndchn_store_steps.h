// The insertion steps of the node-chain store and the helpers they share with the crossing
// step: end-point snapping, existing end nodes inserted into new segments, new points
// splitting existing chains.
#pragma once

#include "model/chains/ndchn_state.h"

namespace quelm::model {

// One store of a polyline: its work lists, the existing chains (or lines) and the tolerances.
struct StoreRun {
  PolyList& p;
  ChainList& e;
  int mode;     // 1 nodes and node chains, 0 points and lines
  int kind;     // store kind (tolerance factors)
  int arc;      // non-zero: the new polyline runs along an arc about the origin
  float t;      // merge tolerance, metres
  float width;  // 0.8 x the width of the model window
  int status;   // 1 when a list limit was reached, kStoreNoRoom when a table had no room
};

// Status of a store step refused for want of room in a table.
inline constexpr int kStoreNoRoom = 2;

// Whether the tables of the store mode (1 nodes and node chains, 0 points and lines) have room
// for `vertices` and `links` more records; else the refusal is counted with the table's text
// (ChainRoomWatch) and false. Each step asks before it writes.
bool store_room(int mode, int vertices, int links);
// The nodes that the split of one chain can write in the store mode: the middle node of the
// old piece and that of the new one (a second-order model), none for geometry lines.
int split_vertices(int mode);

// End points of new segments snap onto existing end nodes; segments that exist are dropped.
void ndchn_snap_points(StoreRun& r);
// Existing end nodes lying on new segments are inserted into them.
void ndchn_insert_nodes(StoreRun& r);
// New points lying on existing chains split those chains.
void ndchn_split_at_points(StoreRun& r);

// Coordinates of an existing node (mode 1) or geometry point (mode 0) by absolute key.
void entry_xy(int mode, int key, double& x, double& y);
// A new node (mode 1; no condition, no partner, zero potentials) or geometry point at (x, y).
int new_vertex(int mode, float x, float y);

// Orthogonal projection of Q on the chain S-E in the developed plane of radius and arc length
// (arc length = angle x R): the foot, converted back to cartesian. An end nearer the origin
// than `small` takes the other end's angle. Returns false when the chain has no length in
// that plane.
bool arc_foot(double sx, double sy, double ex, double ey, double qx, double qy, double R,
              double small, double& fx, double& fy);
// Middle of a chain from (x1, y1) to (x2, y2): the polar mean for an arc chain (negative
// start key) or in the polar coordinate system, else the mean of the coordinates.
void chain_mid_xy(int start, float x1, float y1, float x2, float y2, float& mx, float& my);

// Foot of the perpendicular from Q on the line through S and E.
void line_foot(double sx, double sy, double ex, double ey, double qx, double qy, double& fx,
               double& fy);

}  // namespace quelm::model
