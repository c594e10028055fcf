// The structured generators of four-sided superelements: the row generator and the
// step-averaging generator. Both lay rows of new nodes from side 1 towards side 3, each row
// between the next boundary node up side 4 and the next one up side 2, and fill each strip
// with quadrilaterals or with two triangles per cell.
//
// The ring (`BoundaryRing`) holds 2 n_a + 2 n_b positions, clockwise: side 1 from position 1 to
// n_a + 1, side 2 n_b segments on, side 3 n_a back, side 4 n_b back to position 1. Positions
// with key 0 get new nodes first; the caller's ring comes back with those keys.
//
// Status: 0 done; 68 a side count is 0 (or the ring is shorter than the counts say); 69 the
// ring is not clockwise; 1 a new node would lie outside the region, a coordinate would not be
// finite, or the shape is neither 1 (triangles) nor 2 (quadrilaterals); 54 a quadrilateral
// corner angle above the generator's limit. On 1 and 54 the elements made are removed again,
// and so are the inner nodes (the boundary nodes made stay, their keys in the ring).
#pragma once

#include <array>

#include "model/mesh/mesh_ring.h"

namespace quelm::model {

// Row generator: new nodes along straight lines between side 4 and side 2, spaced by the
// blended spacing of the row below and of side 3; quadrilateral angle limit 3.05 radians.
// The rows run along the shorter pair of sides when that may be chosen (always outside the
// polar system, in it when the ends of side 1 lie at nearly the same radius): the ring then
// comes back starting at the old side 2 and n_a, n_b exchanged.
int mesh_rows(int se, int shape, int& n_a, int& n_b, BoundaryRing& ring);

// Step-averaging generator: each new node is the mean of a step up from the node below and a
// step along from the node to its left, the steps blended from the sides and lengthened by the
// bulge of the sides; quadrilateral angle limit 2.7 radians. No rotation.
int mesh_step_avg(int se, int shape, int n_a, int n_b, BoundaryRing& ring);

// Distance of q from the line through p1 and p2 (from p1 when they coincide), positive when q
// lies strictly to the left of p1 -> p2, negative otherwise.
float signed_dist_to_line(const std::array<float, 2>& p1, const std::array<float, 2>& p2,
                          const std::array<float, 2>& q);

}  // namespace quelm::model
