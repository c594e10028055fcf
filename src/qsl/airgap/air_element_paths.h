// Paths of air elements along the surface of the non-air region (the iron or magnets of a
// machine part), found in the mesh for the force evaluation along the air gap: a walk from a
// point to a suitable air element, the chain of air elements that touch non-air elements, the
// nodes by which an air element touches them, nodes ordered by angle, and the marking of one
// layer of air elements as not air so that a later path runs one layer further out.
// Neighbour sets are rebuilt from the node-element links at every step; no adjacency is kept.
#pragma once

#include <cstdint>
#include <vector>

namespace quelm::qsl {

// An air element: reluc_1 equal to reluc_2 and within [0.999999, 1.000001].
bool is_air_element(int element);

// The value written into both reluctivities of a marked element: magnetically almost air, but
// it fails the air test.
inline constexpr float kMarkedAirReluc = 0.99999f;
// The walked elements of `walk_air_elems_xy` and the path of `mark_air_layer`.
inline constexpr int kAirWalkCapacity = 100;
inline constexpr int kAirPathCapacity = 2000;

// The elements sharing at least one node with the element, itself left out, in order of first
// appearance along its node list.
std::vector<std::int32_t> element_neighbours(int element);

// From the element holding (x, y) (m), moves to the air neighbour of the best score
// |c|/r0 + 4·(1 − |angle of c|/π) (c the neighbour's centre, r0 the radius of the point) while
// a neighbour beats the best score so far; draws the walked elements filled in colour 2 and
// returns the last one (0 when no element holds the point).
int walk_air_elems_xy(float x, float y);

// Appends the start element and the following air elements along the non-air surface to
// `path` while it has room (its size plus 5 below `capacity`). Method 1 follows candidates
// that share an edge with the last path element; method 2 takes the first candidate touching
// the non-air region by 2 nodes, else by 3. Another method reports "method unknown". The path
// is drawn filled (colour 1 for method 2, 6 otherwise).
void air_path_at_boundary(int method, int start, std::vector<std::int32_t>& path,
                          int capacity = kAirPathCapacity);

// The element's nodes that it shares with its non-air neighbours, ordered by `sort_nodes`.
std::vector<std::int32_t> boundary_contact_nodes(int element);

// Orders node keys by the angle about their centroid, measured from the centroid's polar
// angle: for a few nodes on a surface of about constant radius, by increasing polar angle.
// An empty list reports "sort_nodes: no nodes given" and is left as it is.
void sort_nodes(std::vector<std::int32_t>& nodes);

// Marks the method-1 path found from (x, y) as not air (both reluctivities 0.99999).
void mark_air_layer(float x, float y);

}  // namespace quelm::qsl
