// Steps shared by the routines that close the air-gap band after the rotor was turned: new
// nodes and node chains across the gap, periodic partner links between a new node and its
// counterpart, the corner positions of boundary node lists, the closing of the band at one or
// two cut lines (the rotor/stator connection and the transformation of a meshed range), the
// periodic pair walk after it, and the closing at a single interior cut.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "model/transform/airgap_cut_state.h"

namespace quelm::model::band {

// Polar co-ordinates of a node about the origin (angle in (-pi, pi]).
struct Polar {
  double r = 0.0;
  double phi = 0.0;
};
Polar polar_of(int node);
double node_distance(int a, int b);

// Stride of the boundary node lists: 2 when the node chains carry middle nodes or the mesh is of
// second order (the corners then stand at every second position), else 1. Brings the element
// order and the node-chain order flags up to date first.
int list_stride();
// Number of corner positions 1, 1 + stride, ... of a list of `count` entries.
int corner_count(int count, int stride);

// A new plain node (no constraint, no partner) at (x, y).
int new_node(double x, double y);
// A new node chain from a to b, along an arc about the origin (end keys stored negated) or
// straight; with second-order chains it gets its middle node.
int new_chain(int a, int b, bool arc);
// A straight line of `segments` chains from node `from` to node `to`: segments - 1 new nodes at
// equal steps, returned in order from `from`.
std::vector<std::int32_t> straight_line(int from, int to, int segments);

// Periodic link of a new node and its counterpart: the code of the anchor (when periodic, 3 or
// more) goes to the new node, else that of the other side to the counterpart; the node with the
// code points to the other, which gets code 0 and points back. Neither periodic: both codes 0,
// the partner links stay.
void link_periodic(int new_node, int counterpart, int anchor_code, int other_code);
int node_code(int node);
void set_node_code(int node, int code, int partner);

// The mesh failure report: all closed regions meshed again; returns its status (a mesh refused
// for want of room, kStatusModelLimit, counted for MeshLimitWatch with its text).
int report_mesh_failure();
bool mesh_defined();

// Who closes the band at an interior cut: the closing at one or two cut lines, or the closing
// of four cut lines in pairs.
enum class InteriorCutRoad { Lines, Pairs };

// The band closed at the first interior cut: its inner end goes to column 1 of the table, a
// line with `segments` chains joins the outer end to the nearest node of the inner boundary when
// that node is near enough, and the region is meshed. Returns 5 when meshed (or the failure
// report regenerated the mesh), else the status of the failure report; (mesh_x, mesh_y) the
// point meshed at. Without a line the band is meshed on the outer end's angle, at 0.8 of the
// larger and 0.2 of the smaller radius (Lines) or at the mean of the two (Pairs). When the
// boundary through the inner end offers no node, the inner end stands for it on the Lines road;
// on the Pairs road no line is built then. kStatusModelLimit (db_room.h) when the node or
// node-chain table has no room for the line (nothing laid, the refusal counted for
// ChainRoomWatch) or the failure report's mesh was refused so.
int close_interior_cut(InteriorCuts& cuts, int segments, InteriorCutRoad road, float& mesh_x,
                       float& mesh_y);

// A boundary node list (mid-side nodes included) read at 1-based positions, cyclic for the
// neighbours of an entry.
struct BoundaryList {
  std::vector<std::int32_t> keys;
  int stride = 1;

  int count() const { return static_cast<int>(keys.size()); }
  int at(int pos) const { return keys[static_cast<std::size_t>(pos - 1)]; }
  int corners() const { return corner_count(count(), stride); }
  int last_corner() const { return 1 + (corners() - 1) * stride; }
  // Counter-clockwise angle at the entry, in degrees, from the direction towards the previous
  // entry to the direction towards the next one; `reverse` exchanges the two.
  double angle(int pos, bool reverse = false) const;
  // First corner position of the list with the angle at least `min_angle`, walking forwards from
  // `from`; 0 when none.
  int forward_to_corner(int from, double min_angle) const;
  // First corner position, walking backwards from the last, whose reverse angle is at most
  // `max_angle`; 0 when none.
  int backward_to_corner(double max_angle) const;
  int position_of(int node) const;
};
BoundaryList list_through(int node, int stride, int& status);

// What the closing at two cut lines leaves for the periodic repair.
struct CutLineClosing {
  int status = 0;       // 1 no boundary list at a line; kStatusModelLimit no room for the
                        // chains (nothing laid); else that of the meshing
  bool meshed = false;  // the band stands meshed (locally or by the failure report)
  int arc_nodes = 0;    // arc nodes made (negative: none, the positions ran backwards)
  int segments = 1;     // chains of each new straight line
};

// The band closed at the first two cut lines of `a` (column 1 the end nearer the origin after
// the call): the outer ends moved to the corners of the outer gap surface and the lines put in
// the order of that surface, the inner ends moved to the corners of the inner surface, the
// stretch of the inner surface that slid out of the band laid again as arc nodes at the other
// end (each at the periodic image of its node), two straight lines to the outer ends, and the
// band meshed at the centroid of the new corner (or (mesh_x, mesh_y) as given, or between the
// lines). Both lines must have both ends.
CutLineClosing close_cut_lines(BoundaryCuts& a, int n, std::span<const int> cut_segments,
                               int stride, float& mesh_x, float& mesh_y);

// Periodic codes of the two lines, each the larger code of its end nodes; only the first of
// the two that is periodic (3 or more) is kept. Both 0 when `periodic` is false.
std::array<int, 2> cut_line_codes(const BoundaryCuts& a, bool periodic);

// The list of the pair walk: the boundary through the outer end of line 1, or, when that has
// fewer than three entries, the loop of node chains nearest to a far point. Returns 5 when a
// list was built, else the status of the loop search.
int repair_list(const BoundaryCuts& a, int stride, BoundaryList& list);

// The periodic partners along the two sides of the band: from the outer ends of the lines the
// walk goes outwards on both sides at once (wrapping round the list) for stride * arc_nodes +
// segments + 1 steps; each pair gets the code of the periodic line (the node on that line's
// side carries it and points to the other, which gets 0 and points back). The walk stops at
// the first pair that already carries a code.
void pair_walk(const BoundaryList& list, const BoundaryCuts& a, const std::array<int, 2>& codes,
               int stride, int arc_nodes, int segments);

}  // namespace quelm::model::band
