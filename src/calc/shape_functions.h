// Shape functions of the element types, by local node number (from 1) and local coordinates.
#pragma once

namespace quelm::calc {

// Three-node triangle in area coordinates: node 2 gives xi, node 3 eta, any other 1 - xi - eta.
float tri_shape(int node, float xi, float eta);
// Four-node quadrilateral on the square -1..1: nodes at (1, 1), (-1, 1), (-1, -1), (1, -1).
float shape_q4(int node, float xi, float eta);
// Six-node triangle: corners 1, 3, 5 (L = 1 - xi - eta, xi, eta) with L (2L - 1), mid-side
// nodes 2, 4, 6 with 4 La Lb.
float shape_t6(int node, float xi, float eta);
// Eight-node serendipity quadrilateral: node 1 at (1, 1), 2 (0, 1), 3 (-1, 1), 4 (-1, 0),
// 5 (-1, -1), 6 (0, -1), 7 (1, -1), 8 (1, 0).
float shape_q8(int node, float xi, float eta);

}  // namespace quelm::calc
