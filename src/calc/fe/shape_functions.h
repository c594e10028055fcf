// Element types of the field solution, their reference elements and shape functions.
//
// Element type codes (the type word of an element):
//   1 linear triangle ("linear triangle", 3 nodes)
//   2 bilinear quadrilateral ("linear rectangle", 4 nodes)
//   3 six-node triangle ("square triangle")
//   4 eight-node serendipity quadrilateral ("square rectangle")
//   5 triangle with three hierarchical edge functions ("6 DOF triangle", 6 nodes)
//   6 bilinear quadrilateral with high-order integration (geometry only)
//   7 six-node triangle with high-order integration (geometry only)
//
// Triangles use the area coordinates (xi, eta) = (L1, L2) of the reference triangle with the
// corners (0, 0), (1, 0), (0, 1), L = 1 - xi - eta; quadrilaterals the square [-1, 1]^2.
// Every shape routine takes (local node number from 1, first local coordinate, second local
// coordinate); a node number outside the family behaves as node 1. The named routines work in
// single precision; the routine triples of `field_shape_set` and `geo_shape_set`, which the
// element kernels use, in double precision.
#pragma once

#include <string_view>

namespace quelm::calc {

using ShapeFn = float (*)(int node, float s, float t);
using ShapeFnD = double (*)(int node, double s, double t);

// The value routine of a family with its two local derivatives, in double precision.
struct ShapeSet {
  ShapeFnD val;
  ShapeFnD dxi;
  ShapeFnD deta;
};

inline constexpr int kMaxEleNodes = 9;

// Six-node triangle: corners 1, 3, 5 at L = 1, L1 = 1, L2 = 1; mid-sides 2, 4, 6.
float shape_t6(int node, float l1, float l2);
float shape_t6_dl1(int node, float l1, float l2);
float shape_t6_dl2(int node, float l1, float l2);

// Bilinear quadrilateral: 1 (1, 1), 2 (-1, 1), 3 (-1, -1), 4 (1, -1).
float shape_q4(int node, float xi, float eta);
float shape_q4_dl1(int node, float xi, float eta);
float shape_q4_dl2(int node, float xi, float eta);

// Eight-node quadrilateral: corners at odd numbers from (1, 1) counter-clockwise, mid-sides
// at even numbers.
float shape_q8(int node, float xi, float eta);
float shape_q8_dl1(int node, float xi, float eta);
float shape_q8_dl2(int node, float xi, float eta);

// Hierarchical triangle: L, xi, eta at nodes 1 to 3, the edge products L xi, xi eta, L eta at
// nodes 4 to 6 (without a factor 4).
float hier_tri_val(int node, float xi, float eta);
float hier_tri_dxi(int node, float xi, float eta);
float hier_tri_deta(int node, float xi, float eta);

// Field function by element type: 2 bilinear, 3 six-node triangle, 4 eight-node
// quadrilateral, 5 hierarchical triangle, every other code the linear triangle.
float shape_val(int type, int node, float xi, float eta);

// Geometry functions by element type: 2 and 6 bilinear, 3 and 7 six-node triangle, 4 eight-node
// quadrilateral, every other code (5 among them) the linear triangle.
float geo_shape_val(int type, int node, float xi, float eta);
float geo_shape_dxi(int type, int node, float xi, float eta);
float geo_shape_deta(int type, int node, float xi, float eta);

// The same dispatch as routine triples, to hand to the integration kernels.
ShapeSet field_shape_set(int type);
ShapeSet geo_shape_set(int type);

// Number of nodes that carry the geometry of an element of the type: 3, 4, 6, 8, 3 for the
// types 1 to 5, 0 for every other code.
constexpr int ele_geo_nodes(int type) {
  switch (type) {
    case 1: return 3;
    case 2: return 4;
    case 3: return 6;
    case 4: return 8;
    case 5: return 3;
    default: return 0;
  }
}

// The geometry mapping of an element at a local point: the Jacobian entries (x and y by the
// two local coordinates) and the first coordinate (x, or r) there.
struct GeoMapping {
  double xs = 0.0, xt = 0.0, ys = 0.0, yt = 0.0, r = 0.0;
  double det() const { return xs * yt - ys * xt; }
};

// The mapping of an element of `type` whose geometry nodes (`ele_geo_nodes`) are at (x, y).
GeoMapping geo_mapping(int type, const float* x, const float* y, double xi, double eta);

// Reference coordinates of the nodes of the type, node 1 first; a type outside 1 to 7 writes
// nothing. The arrays hold at least 9 entries.
void ele_type_tab(int type, float* xi, float* eta);

// The display name of the types 1 to 5 ("linear triangle" ...); empty for other codes.
std::string_view ele_type_name(int type);

}  // namespace quelm::calc
