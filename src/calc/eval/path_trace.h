// The mesh elements that a polyline crosses, in path order, with the local edges through which
// the path enters and leaves each of them (`path_trace`), and the element helpers of the
// traces.
//
// Local edge numbers: edge j starts at the corner at node position j and runs to the next
// corner (types 1, 2 and 5: 1, 2, 3(, 4); types 3 and 4: 1, 3, 5(, 7)).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace quelm::calc {

// Element class: 3 magnet (a magnetisation component not 0), 2 ferromagnetic (|relative
// reluctivity| below 1), 1 air or conductor; 0 for key 0 or an element not in use.
[[nodiscard]] int ele_class(int element);
// Centre (mean of the coordinates of all the element's nodes) and class; key 0 gives (0, 0)
// and class 0.
void ele_centre_class(int element, float& cx, float& cy, int& cls);

// Local number of the element's edge that joins the two corner nodes (either direction); 0
// when the element has no such edge.
[[nodiscard]] int ele_edge_number(int element, int node1, int node2);

// The first edge (in node order) of an element, other than `skip`, that the segment
// (x1, y1)-(x2, y2) crosses inside both: its number, its corner nodes and the crossing point.
// `nodes`, `x` and `y` hold all of the element's nodes in order. Returns 0 when none is crossed
// (the outputs are then unchanged).
struct EdgeCrossing {
  int edge = 0;
  int node1 = 0, node2 = 0;
  double x = 0.0, y = 0.0;
};
[[nodiscard]] int ele_edge_crossing(int type, std::span<const std::int32_t> nodes, std::span<const double> x,
                                    std::span<const double> y, const double* segment, int skip,
                                    EdgeCrossing& out);

// 1 when the segment (x1, y1, x2, y2) crosses an edge of any of the first m - 1 listed elements,
// else 0.
[[nodiscard]] int seg_crosses_elements(std::span<const std::int32_t> elements, int m, const double* segment);

// Walks the polyline (2 to 10000 points, cartesian metres) through the mesh and lists the
// elements crossed, in path order, each once per passage, with their (entry, exit) edges. A
// closed path (last point equal to the first) does not end with a repeat of the first element;
// the first element's entry edge is then the edge through which the path comes back into it.
// A path outside the mesh enters it across the node chains; a pass that enters or leaves the
// mesh through a node of its boundary goes in or out across the boundary side at the node on
// the path's left, the elements round the node in between listed with their sides at the
// node (walk_polyline with round_boundary_nodes), so that the sub-paths from side to side
// begin and end on the boundary alike at both ends of the pass. The class of the first element
// of each stretch inside the mesh (and, with the class filter on, of every element) clears the
// all-in-air state when it is 2 or more; `air_flag` then becomes 2. A non-zero `air_flag` on
// entry switches the class filter on: elements of another class than their stretch's first
// element are walked but not listed. Returns the count; 0 for a model without node chains or
// a point count outside the limits (more than 10000 points are refused with
// " Number of points too large !!").
//
// With `walked` given it receives the points walked inside the mesh (and the point before each
// re-entry) in path order; it comes back empty when the first and the last point lie in the
// same element, and the path is then walked as if closed.
int trace_polyline_mesh(int& air_flag, std::span<const float> x, std::span<const float> y,
                        std::vector<std::array<std::int32_t, 2>>& edges,
                        std::vector<std::int32_t>& elements,
                        std::vector<std::array<float, 2>>* walked = nullptr);

// The elements a circle of radius `r` round the origin crosses, by the points of the winding
// routines' path (def_coil_path) walked with trace_polyline_mesh, the class filter off.
// Returns the count.
[[nodiscard]] int trace_circle_mesh(float r, std::vector<std::int32_t>& elements);

// Joins the sub-paths of a traced path where it passes from one listed element to the next
// through a node instead of across their common side (a path along element sides or through
// vertices): the elements round that node between the two are put in between, each entered
// through the side the one before leaves by, and the next element's entry edge becomes the
// side the chain arrives through. The chain round the node starts across the side the first
// element leaves by, else across its other side at the node; a chain of air elements is
// preferred. With `closed` the last element is joined to the first the same way. Pairs that
// touch in no node, or hold an edge that is no side of their element, are left as they are.
// Elements then entered and left through the same side are dropped.
void join_path_at_nodes(std::vector<std::int32_t>& elements,
                        std::vector<std::array<std::int32_t, 2>>& edges, bool closed);

}  // namespace quelm::calc
