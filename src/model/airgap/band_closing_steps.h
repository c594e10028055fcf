// Steps shared by the routines that close the air-gap band after the rotor was turned: new
// nodes and node chains across the gap, periodic partner links between a new node and its
// counterpart, the corner positions of boundary node lists, and the closing of the band at a
// single interior cut.
#pragma once

#include <cstdint>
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

// The mesh failure report: all closed regions meshed again; returns its status.
int report_mesh_failure();
bool mesh_defined();

// The band closed at the first interior cut: its inner end goes to column 1 of the table, a
// line with `segments` chains joins the outer end to the nearest node of the inner boundary when
// that node is near enough, and the region is meshed. Returns 5 when meshed (or the failure
// report regenerated the mesh), else the status of the failure report; (mesh_x, mesh_y) the
// point meshed at. Without a line the band is meshed on the outer end's angle, at the mean of
// the two radii (`mean_radius`) or at 0.8 of the larger and 0.2 of the smaller.
int close_interior_cut(InteriorCuts& cuts, int segments, bool mean_radius, float& mesh_x,
                       float& mesh_y);

}  // namespace quelm::model::band
