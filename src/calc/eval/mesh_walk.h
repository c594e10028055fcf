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
void walk_polyline(std::span<const double> x, std::span<const double> y,
                   std::vector<WalkVisit>& visits, std::vector<int>* inside_points = nullptr);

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

}  // namespace quelm::calc
