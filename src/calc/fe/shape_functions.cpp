/*
 * Evaluates the shape functions and local derivatives of the element families and selects them by
 * type code. Each formula is a template, instantiated in float for the named routines and in
 * double for the function-pointer triples used by the integration kernels. Field and geometry have
 * separate selectors, since a type may interpolate its unknowns differently from its shape. The
 * node order in the formulas, in the reference coordinate table and in an element's node list has
 * to agree; changing one alone would pair values with the wrong nodes.
 */
#include "calc/fe/shape_functions.h"

namespace quelm::calc {

namespace {

// Each function is 1 at its own node and 0 at the other five. Node 2 at (0.5, 0) gives 4 * 0.5 *
// 0.5 = 1. The default branch is node 1 in the usual corner form l3 (2 l3 - 1), because 0.5 - l1 -
// l2 equals l3 - 0.5.
template <class T>
T shape_t6_t(int node, T l1, T l2) {
  const T l3 = T(1.0) - l1 - l2;
  switch (node) {
    case 2: return T(4.0) * l1 * l3;
    case 3: return T(2.0) * l1 * (l1 - T(0.5));
    case 4: return T(4.0) * l1 * l2;
    case 5: return T(2.0) * l2 * (l2 - T(0.5));
    case 6: return T(4.0) * l2 * l3;
    default: return T(2.0) * l3 * (T(0.5) - l1 - l2);
  }
}

// l3 depends on l1, so its derivative of -1 enters wherever l3 occurs: node 2 gives 4 (l3 - l1) =
// 4 - 8 l1 - 4 l2. Node 5 depends on l2 alone and gives zero.
template <class T>
T shape_t6_dl1_t(int node, T l1, T l2) {
  switch (node) {
    case 2: return T(4.0) - T(8.0) * l1 - T(4.0) * l2;
    case 3: return T(4.0) * l1 - T(1.0);
    case 4: return T(4.0) * l2;
    case 5: return T(0.0);
    case 6: return -T(4.0) * l2;
    default: return T(4.0) * l1 + T(4.0) * l2 - T(3.0);
  }
}

// Mirror image of the l1 derivative: exchange l1 with l2, node 3 with 5 and node 2 with 6. A
// change to one of the two routines needs its counterpart here.
template <class T>
T shape_t6_dl2_t(int node, T l1, T l2) {
  switch (node) {
    case 2: return -T(4.0) * l1;
    case 3: return T(0.0);
    case 4: return T(4.0) * l1;
    case 5: return T(4.0) * l2 - T(1.0);
    case 6: return T(4.0) - T(4.0) * l1 - T(8.0) * l2;
    default: return T(4.0) * l1 + T(4.0) * l2 - T(3.0);
  }
}

// At a corner each bracket is 0 or 2, so the division by 4 makes a function 1 at its own corner
// and 0 at the others.
template <class T>
T shape_q4_t(int node, T xi, T eta) {
  switch (node) {
    case 2: return (T(1.0) - xi) * (T(1.0) + eta) / T(4.0);
    case 3: return (T(1.0) - xi) * (T(1.0) - eta) / T(4.0);
    case 4: return (T(1.0) + xi) * (T(1.0) - eta) / T(4.0);
    default: return (T(1.0) + xi) * (T(1.0) + eta) / T(4.0);
  }
}

// The derivative does not depend on xi. The unnamed parameter stays so that the signature fits the
// function pointers of `ShapeSet`.
template <class T>
T shape_q4_dl1_t(int node, T, T eta) {
  switch (node) {
    case 2: return -(T(1.0) + eta) / T(4.0);
    case 3: return -(T(1.0) - eta) / T(4.0);
    case 4: return (T(1.0) - eta) / T(4.0);
    default: return (T(1.0) + eta) / T(4.0);
  }
}

template <class T>
T shape_q4_dl2_t(int node, T xi, T) {
  switch (node) {
    case 2: return (T(1.0) - xi) / T(4.0);
    case 3: return -(T(1.0) - xi) / T(4.0);
    case 4: return -(T(1.0) + xi) / T(4.0);
    default: return (T(1.0) + xi) / T(4.0);
  }
}

// The third bracket of a corner function removes it at the two neighbouring mid-sides: for node 1,
// xi + eta - 1 is 0 at (0, 1) and (1, 0), and at (1, 1) the product is 2 * 2 * 1 / 4 = 1. A
// mid-side function is quadratic along its own edge and linear across it.
template <class T>
T shape_q8_t(int node, T xi, T eta) {
  switch (node) {
    case 2: return (T(1.0) - xi * xi) * (T(1.0) + eta) / T(2.0);
    case 3: return (T(1.0) - xi) * (T(1.0) + eta) * (eta - xi - T(1.0)) / T(4.0);
    case 4: return (T(1.0) - xi) * (T(1.0) - eta * eta) / T(2.0);
    case 5: return (T(1.0) - xi) * (T(1.0) - eta) * (-xi - eta - T(1.0)) / T(4.0);
    case 6: return (T(1.0) - xi * xi) * (T(1.0) - eta) / T(2.0);
    case 7: return (T(1.0) + xi) * (T(1.0) - eta) * (xi - eta - T(1.0)) / T(4.0);
    case 8: return (T(1.0) + xi) * (T(1.0) - eta * eta) / T(2.0);
    default: return (T(1.0) + xi) * (T(1.0) + eta) * (xi + eta - T(1.0)) / T(4.0);
  }
}

// Product rule with the terms gathered: for node 1, (xi + eta - 1) + (1 + xi) becomes 2 xi + eta.
template <class T>
T shape_q8_dl1_t(int node, T xi, T eta) {
  switch (node) {
    case 2: return -xi * (T(1.0) + eta);
    case 3: return (T(1.0) + eta) * (T(2.0) * xi - eta) / T(4.0);
    case 4: return (eta * eta - T(1.0)) / T(2.0);
    case 5: return (T(1.0) - eta) * (T(2.0) * xi + eta) / T(4.0);
    case 6: return -xi * (T(1.0) - eta);
    case 7: return (T(1.0) - eta) * (T(2.0) * xi - eta) / T(4.0);
    case 8: return (T(1.0) - eta * eta) / T(2.0);
    default: return (T(1.0) + eta) * (T(2.0) * xi + eta) / T(4.0);
  }
}

// Gathered in the same way by eta, so in the corner terms the factor 2 moves from xi to eta.
template <class T>
T shape_q8_dl2_t(int node, T xi, T eta) {
  switch (node) {
    case 2: return (T(1.0) - xi * xi) / T(2.0);
    case 3: return (T(1.0) - xi) * (T(2.0) * eta - xi) / T(4.0);
    case 4: return -eta * (T(1.0) - xi);
    case 5: return (T(1.0) - xi) * (T(2.0) * eta + xi) / T(4.0);
    case 6: return (xi * xi - T(1.0)) / T(2.0);
    case 7: return (T(1.0) + xi) * (T(2.0) * eta - xi) / T(4.0);
    case 8: return -eta * (T(1.0) + xi);
    default: return (T(1.0) + xi) * (xi + T(2.0) * eta) / T(4.0);
  }
}

// The first three functions are the linear triangle and already sum to 1; the edge products vanish
// at the corners. The coefficients of nodes 4 to 6 are therefore not field values at the
// mid-sides. With corner values 0 and 2 and an edge coefficient of 4, the field at the middle of
// that edge is 1 + 4 * 0.25 = 2.
template <class T>
T hier_tri_val_t(int node, T xi, T eta) {
  const T l = T(1.0) - xi - eta;
  switch (node) {
    case 2: return xi;
    case 3: return eta;
    case 4: return l * xi;
    case 5: return xi * eta;
    case 6: return l * eta;
    default: return l;
  }
}

// l falls by 1 per unit of xi, so l xi gives l - xi = 1 - 2 xi - eta.
template <class T>
T hier_tri_dxi_t(int node, T xi, T eta) {
  switch (node) {
    case 2: return T(1.0);
    case 3: return T(0.0);
    case 4: return T(1.0) - T(2.0) * xi - eta;
    case 5: return eta;
    case 6: return -eta;
    default: return -T(1.0);
  }
}

template <class T>
T hier_tri_deta_t(int node, T xi, T eta) {
  switch (node) {
    case 2: return T(0.0);
    case 3: return T(1.0);
    case 4: return -xi;
    case 5: return xi;
    case 6: return T(1.0) - xi - T(2.0) * eta;
    default: return -T(1.0);
  }
}

// The linear triangle in area coordinates.
template <class T>
T linear_tri_t(int node, T l1, T l2) {
  if (node == 2) return l1;
  if (node == 3) return l2;
  return T(1) - l1 - l2;
}
// The derivatives are constant over the element, and the three of them sum to zero, as they must
// for functions that sum to 1.
template <class T>
T linear_tri_dl1_t(int node, T, T) {
  if (node == 2) return T(1);
  if (node == 3) return T(0);
  return T(-1);
}
template <class T>
T linear_tri_dl2_t(int node, T, T) {
  if (node == 2) return T(0);
  if (node == 3) return T(1);
  return T(-1);
}

}  // namespace

// These wrappers do the arithmetic itself in float. `shape_val` and the `geo_shape_*` routines
// evaluate in double and round the result, so the last digits may differ between the two ways.
float shape_t6(int node, float s, float t) { return shape_t6_t<float>(node, s, t); }
float shape_t6_dl1(int node, float s, float t) { return shape_t6_dl1_t<float>(node, s, t); }
float shape_t6_dl2(int node, float s, float t) { return shape_t6_dl2_t<float>(node, s, t); }
float shape_q4(int node, float s, float t) { return shape_q4_t<float>(node, s, t); }
float shape_q4_dl1(int node, float s, float t) { return shape_q4_dl1_t<float>(node, s, t); }
float shape_q4_dl2(int node, float s, float t) { return shape_q4_dl2_t<float>(node, s, t); }
float shape_q8(int node, float s, float t) { return shape_q8_t<float>(node, s, t); }
float shape_q8_dl1(int node, float s, float t) { return shape_q8_dl1_t<float>(node, s, t); }
float shape_q8_dl2(int node, float s, float t) { return shape_q8_dl2_t<float>(node, s, t); }
float hier_tri_val(int node, float s, float t) { return hier_tri_val_t<float>(node, s, t); }
float hier_tri_dxi(int node, float s, float t) { return hier_tri_dxi_t<float>(node, s, t); }
float hier_tri_deta(int node, float s, float t) { return hier_tri_deta_t<float>(node, s, t); }

namespace {
// The order is value, first derivative, second derivative. The three pointers have the same type,
// so a swapped pair would still compile.
constexpr ShapeSet kLinearTriangle{linear_tri_t<double>, linear_tri_dl1_t<double>,
                                   linear_tri_dl2_t<double>};
constexpr ShapeSet kBilinear{shape_q4_t<double>, shape_q4_dl1_t<double>, shape_q4_dl2_t<double>};
constexpr ShapeSet kSixNodeTriangle{shape_t6_t<double>, shape_t6_dl1_t<double>,
                                    shape_t6_dl2_t<double>};
constexpr ShapeSet kEightNodeQuad{shape_q8_t<double>, shape_q8_dl1_t<double>,
                                  shape_q8_dl2_t<double>};
constexpr ShapeSet kHierTriangle{hier_tri_val_t<double>, hier_tri_dxi_t<double>,
                                 hier_tri_deta_t<double>};
}  // namespace

// Codes 6 and 7 get the linear triangle here, although the geometry selector gives them the
// bilinear and six-node sets; for those codes the two selectors are not interchangeable.
ShapeSet field_shape_set(int type) {
  switch (type) {
    case 2: return kBilinear;
    case 3: return kSixNodeTriangle;
    case 4: return kEightNodeQuad;
    case 5: return kHierTriangle;
    default: return kLinearTriangle;
  }
}

// Type 5 falls to the default: its shape is given by the three corners, while its field has six
// functions.
ShapeSet geo_shape_set(int type) {
  switch (type) {
    case 2:
    case 6: return kBilinear;
    case 3:
    case 7: return kSixNodeTriangle;
    case 4: return kEightNodeQuad;
    default: return kLinearTriangle;
  }
}

float shape_val(int type, int node, float xi, float eta) {
  return static_cast<float>(field_shape_set(type).val(node, xi, eta));
}
float geo_shape_val(int type, int node, float xi, float eta) {
  return static_cast<float>(geo_shape_set(type).val(node, xi, eta));
}
float geo_shape_dxi(int type, int node, float xi, float eta) {
  return static_cast<float>(geo_shape_set(type).dxi(node, xi, eta));
}
float geo_shape_deta(int type, int node, float xi, float eta) {
  return static_cast<float>(geo_shape_set(type).deta(node, xi, eta));
}

// xs, xt, ys and yt correspond to j11, j21, j12 and j22 of the mechanical Jacobian. The
// determinant is not checked here, so a caller that divides by det() has to test it first.
GeoMapping geo_mapping(int type, const float* x, const float* y, double xi, double eta) {
  const ShapeSet geo = geo_shape_set(type);
  GeoMapping g;
  // The node count is 0 for codes outside 1 to 5, including 6 and 7, so the loop does not run and
  // the mapping comes back as zeros with det() equal to 0.
  for (int i = 0; i < ele_geo_nodes(type); ++i) {
    const int node = i + 1;
    const double ds = geo.dxi(node, xi, eta);
    const double dt = geo.deta(node, xi, eta);
    g.xs += x[i] * ds;
    g.xt += x[i] * dt;
    g.ys += y[i] * ds;
    g.yt += y[i] * dt;
    g.r += x[i] * geo.val(node, xi, eta);
  }
  return g;
}

void ele_type_tab(int type, float* xi, float* eta) {
  struct Ref {
    int n;
    float xi[9];
    float eta[9];
  };
  // Row type - 1 lists the nodes in local numbering. The order differs between related types: type
  // 4 alternates corners and mid-sides, type 6 gives the four corners first and then the
  // mid-sides. Type 7 repeats the six points of type 3 and then lists the three mid-sides again.
  static constexpr Ref kRefs[7] = {
      {3, {0, 1, 0}, {0, 0, 1}},
      {4, {1, -1, -1, 1}, {1, 1, -1, -1}},
      {6, {0, 0.5f, 1, 0.5f, 0, 0}, {0, 0, 0, 0.5f, 1, 0.5f}},
      {8, {1, 0, -1, -1, -1, 0, 1, 1}, {1, 1, 1, 0, -1, -1, -1, 0}},
      {6, {0, 1, 0, 0.5f, 0.5f, 0}, {0, 0, 1, 0, 0.5f, 0.5f}},
      {8, {1, -1, -1, 1, 0, -1, 0, 1}, {1, 1, -1, -1, 1, 0, -1, 0}},
      {9, {0, 0.5f, 1, 0.5f, 0, 0, 0.5f, 0.5f, 0}, {0, 0, 0, 0.5f, 1, 0.5f, 0, 0.5f, 0.5f}},
  };
  if (type < 1 || type > 7) return;
  const Ref& r = kRefs[type - 1];
  // Copies just the type's own nodes; later entries of the caller's arrays keep their values.
  for (int i = 0; i < r.n; ++i) {
    xi[i] = r.xi[i];
    eta[i] = r.eta[i];
  }
}

// The views refer to string literals and stay valid for the whole run. For other codes the view is
// empty with a null data pointer, so test it before passing data() on as a C string.
std::string_view ele_type_name(int type) {
  switch (type) {
    case 1: return "linear triangle";
    case 2: return "linear rectangle";
    case 3: return "square triangle";
    case 4: return "square rectangle";
    case 5: return "6 DOF triangle";
    default: return {};
  }
}

}  // namespace quelm::calc
