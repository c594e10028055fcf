// The walk of a polyline through the mesh that the path traces share: element by element
// across the edges the polyline crosses, through nodes, along element edges, and across gaps
// of the mesh by the node chains.
//
// Geometry is exact in double precision on the straight element outlines (corner nodes, in
// cartesian metres). Where the polyline runs along an element edge, the element on its left
// side is taken (on its right along the mesh boundary with nothing on its left); where it
// passes through a node (also where it enters the mesh through a node-chain node), the element
// whose angle at the node holds the path's direction. Sides within 1e-5 rad of the path's
// direction count as running along it; a crossing within 1e-6 of an edge from a node passes
// through the node. Where the path enters the mesh across a node-chain chord, a crossing
// within the single-precision rounding of the coordinates from an end node passes through
// that node, and a crossing near an end enters the element round the node that lies ahead, so
// that a path drawn through a chain node is walked wherever it enters.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace quelm::calc {

// One passage of the polyline through one element. Edge numbers are the local numbers of the
// path trace (edge j starts at the corner at node position j); for the first element of a
// pass that starts inside the mesh the entry edge is the one the first segment, extended
// backwards, crosses; for an element in which the polyline ends, the exit edge is the one the
// last segment, extended, would cross.
//
// The piece of the polyline inside the element runs from `from` (where the walk entered it, or
// the first point) through the polyline's points [first_point, end_point) to `to` (where the
// walk left it, or the last point); cartesian metres. A passage through a node leaves pieces
// of no length in the elements round it.
struct WalkVisit {
  int key = 0;
  int entry = 0;
  int exit = 0;
  bool pass_start = false;  // first element of a pass (a stretch inside the mesh)
  double from_x = 0.0, from_y = 0.0;
  double to_x = 0.0, to_y = 0.0;
  int first_point = 0, end_point = 0;
};

// Walks the points (at least 2) through the mesh. `inside_points` receives, in order, the
// indices of the points reached inside the mesh and of the last point outside before each
// re-entry.
//
// With `round_boundary_nodes` a pass that enters or leaves the mesh through a node of its
// boundary (a crossing of a boundary side within the single-precision rounding of the
// coordinates from its end node counts as one) goes in or out across the boundary side at
// that node on the path's left, as a path a hair to the left of the node does: the elements
// round the node between that side and the element the path runs through are walked with
// pieces of no length, entered and left through their sides at the node. The chains of
// sub-paths from side to side of the path traces then begin and end on the mesh boundary in
// the same way at both ends of a pass, as where the path crosses a boundary side.
void walk_polyline(std::span<const double> x, std::span<const double> y,
                   std::vector<WalkVisit>& visits, std::vector<int>* inside_points = nullptr,
                   bool round_boundary_nodes = false);

// Corner positions (0-based) in the node list of n nodes of an element type: every node of
// the linear types 1, 2 and 5, every second node of the types 3 and 4. Returns the corner
// count, 0 for another type or a node list too short to hold the last corner.
[[nodiscard]] int ele_corner_positions(int type, int n, int* pos);

// The corner outline of an element as the walk sees it.
struct EleOutline {
  int key = 0;
  int type = 0;
  int nc = 0;         // corners
  int pos[4] = {};    // node positions of the corners (1-based): the edge numbers
  int node[4] = {};   // node keys
  double x[4] = {}, y[4] = {};
};
// False for an element not in use or without a corner outline.
bool load_outline(int key, EleOutline& e);

// Whether the point lies inside or on the outline (relative tolerance of the element size).
bool outline_holds(const EleOutline& e, double px, double py);

// The side of the outline at the node other than side j (corner indices), or -1 when the node
// is no end of side j.
[[nodiscard]] int outline_other_side(const EleOutline& e, int j, int node);

// One element of a walk round a node: its key and the local edges through which it is entered
// and left.
struct RoundStep {
  std::int32_t key = 0;
  std::array<std::int32_t, 2> edges{};
};

// The elements round `node` from the outline `from`, which is left across its side at corner
// index `side` (one of its two sides at the node): each entered through the side the one
// before leaves by and left through its other side at the node, up to the element `to`, whose
// entry edge `arrival` receives; with `to` 0 up to the mesh boundary (the side the last step,
// or `from` when there is none, leaves by has no element across it). False when the walk
// meets the boundary before `to`, comes back to `from` or takes more than 64 steps.
bool walk_round_node(const EleOutline& from, int side, int node, int to,
                     std::vector<RoundStep>& chain, int& arrival);

}  // namespace quelm::calc
