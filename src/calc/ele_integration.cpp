// The element integration that the model database needs for areas, in cartesian coordinates.
// The field solution's integration in the measure of the model's coordinate system, with the
// hierarchical type-5 functions, takes its place when the solver is built.
#include "calc/ele_integration.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/db_elements.h"
#include "model/db_nodes.h"
#include "model/model_db.h"

namespace quelm::calc {

namespace {

// One integration point: reference coordinates s and t with weight w. The triangle families take s
// and t as their area coordinates l1 and l2, the quadrilateral ones as xi and eta.
struct Point {
  float s, t, w;
};

// Triangle rules over the reference triangle (weights add up to 0.5).
constexpr std::array<Point, 1> kTri1{{{1.0f / 3.0f, 1.0f / 3.0f, 0.5f}}};
// The midpoints of the three sides; exact for polynomials up to degree 2, so for a quadratic
// potential on a straight-sided triangle.
constexpr std::array<Point, 3> kTri3{
    {{0.5f, 0.0f, 1.0f / 6.0f}, {0.5f, 0.5f, 1.0f / 6.0f}, {0.0f, 0.5f, 1.0f / 6.0f}}};
// Quadrilateral rules over [-1, 1]^2 (weights add up to 4).
constexpr float kG2 = 0.57735026f;
// Two Gauss points per direction, exact up to degree 3 in each; bilinear potential times
// bilinear-map determinant reaches only degree 2.
constexpr std::array<Point, 4> kQuad4{
    {{-kG2, -kG2, 1.0f}, {kG2, -kG2, 1.0f}, {-kG2, kG2, 1.0f}, {kG2, kG2, 1.0f}}};
constexpr float kG3 = 0.7745967f, kW3a = 0.5555556f, kW3b = 0.8888889f;
// Products of the three-point rule, exact up to degree 5 per direction, which is what the
// serendipity potential times its determinant can reach. The weights multiply likewise: a corner
// point has 5/9 * 5/9, the centre 8/9 * 8/9.
constexpr std::array<Point, 9> kQuad9{{{-kG3, -kG3, kW3a* kW3a},
                                       {0.0f, -kG3, kW3b* kW3a},
                                       {kG3, -kG3, kW3a* kW3a},
                                       {-kG3, 0.0f, kW3a* kW3b},
                                       {0.0f, 0.0f, kW3b* kW3b},
                                       {kG3, 0.0f, kW3a* kW3b},
                                       {-kG3, kG3, kW3a* kW3a},
                                       {0.0f, kG3, kW3b* kW3a},
                                       {kG3, kG3, kW3a* kW3a}}};

// Value and derivatives of the shape functions of one family at (s, t).
struct Shape {
  // Number of functions in use; entries from n on stay 0. Entry i belongs to node i of the
  // element, so each family's order must match the stored node order.
  int n = 0;
  std::array<float, 8> v{}, ds{}, dt{};
};

Shape linear_triangle(float l1, float l2) {
  Shape f;
  f.n = 3;
  f.v = {1.0f - l1 - l2, l1, l2};
  f.ds = {-1.0f, 1.0f, 0.0f};
  f.dt = {-1.0f, 0.0f, 1.0f};
  return f;
}

// Corners are entries 0, 2 and 4, with the midside node that follows each at 1, 3 and 5. At l1 =
// l2 = 0.5 only entry 3 is 1, the middle between corners 2 and 4.
Shape quadratic_triangle(float l1, float l2) {
  Shape f;
  f.n = 6;
  float l3 = 1.0f - l1 - l2;
  f.v = {2.0f * l3 * (0.5f - l1 - l2), 4.0f * l1 * l3, 2.0f * l1 * (l1 - 0.5f), 4.0f * l1 * l2,
         2.0f * l2 * (l2 - 0.5f),      4.0f * l2 * l3};
  f.ds = {4.0f * l1 + 4.0f * l2 - 3.0f,
          4.0f - 8.0f * l1 - 4.0f * l2,
          4.0f * l1 - 1.0f,
          4.0f * l2,
          0.0f,
          -4.0f * l2};
  f.dt = {4.0f * l1 + 4.0f * l2 - 3.0f, -4.0f * l1, 0.0f, 4.0f * l1, 4.0f * l2 - 1.0f,
          4.0f - 4.0f * l1 - 8.0f * l2};
  return f;
}

// Entry 0 is the corner (1, 1); the others follow counter-clockwise: (-1, 1), (-1, -1), (1, -1).
Shape bilinear(float xi, float eta) {
  Shape f;
  f.n = 4;
  f.v = {(1 + xi) * (1 + eta) / 4, (1 - xi) * (1 + eta) / 4, (1 - xi) * (1 - eta) / 4,
         (1 + xi) * (1 - eta) / 4};
  f.ds = {(1 + eta) / 4, -(1 + eta) / 4, -(1 - eta) / 4, (1 - eta) / 4};
  f.dt = {(1 + xi) / 4, (1 - xi) / 4, -(1 - xi) / 4, -(1 + xi) / 4};
  return f;
}

// Starts at corner (1, 1) and runs counter-clockwise, corners at even entries and midside nodes at
// odd ones, so entry 1 is (0, 1).
Shape serendipity(float xi, float eta) {
  Shape f;
  f.n = 8;
  f.v = {(1 + xi) * (1 + eta) * (xi + eta - 1) / 4,  (1 - xi * xi) * (1 + eta) / 2,
         (1 - xi) * (1 + eta) * (eta - xi - 1) / 4,  (1 - xi) * (1 - eta * eta) / 2,
         (1 - xi) * (1 - eta) * (-xi - eta - 1) / 4, (1 - xi * xi) * (1 - eta) / 2,
         (1 + xi) * (1 - eta) * (xi - eta - 1) / 4,  (1 + xi) * (1 - eta * eta) / 2};
  f.ds = {(1 + eta) * (2 * xi + eta) / 4, -xi * (1 + eta),
          (1 + eta) * (2 * xi - eta) / 4, (eta * eta - 1) / 2,
          (1 - eta) * (2 * xi + eta) / 4, -xi * (1 - eta),
          (1 - eta) * (2 * xi - eta) / 4, (1 - eta * eta) / 2};
  f.dt = {(1 + xi) * (xi + 2 * eta) / 4, (1 - xi * xi) / 2,
          (1 - xi) * (2 * eta - xi) / 4, -eta * (1 - xi),
          (1 - xi) * (2 * eta + xi) / 4, (xi * xi - 1) / 2,
          (1 + xi) * (2 * eta - xi) / 4, -eta * (1 + xi)};
  return f;
}

// Only adds to integral and area, so the caller must zero them first. Rule and family must share
// the same reference domain. Triangle (0,0), (2,0), (0,1) with potentials 0, 3, 6: det = 2, weight
// 0.5 and mean potential 3 give area 1 and integral 3.
template <std::size_t N>
void integrate(const std::array<Point, N>& rule, Shape (*family)(float, float), int nodes,
               const model::EleCoords& x, const model::EleCoords& y, const model::EleCoords& a,
               float& integral, float& area) {
  for (const Point& p : rule) {
    Shape f = family(p.s, p.t);
    // Fewer nodes than the family needs ends at the first point, leaving both sums at 0.
    if (f.n > nodes) return;
    float ak = 0, xs = 0, xt = 0, ys = 0, yt = 0;
    for (int i = 0; i < f.n; ++i) {
      auto u = static_cast<std::size_t>(i);
      ak += a[u] * f.v[u];
      xs += x[u] * f.ds[u];
      xt += x[u] * f.dt[u];
      ys += y[u] * f.ds[u];
      yt += y[u] * f.dt[u];
    }
    float det = xs * yt - xt * ys;
    // Clockwise node order makes det negative from the first point, so such an element yields 0
    // for both.
    if (det <= 0.0f) return;
    integral += ak * det * p.w;
    area += det * p.w;
  }
}

}  // namespace

void calc_ele_int_vp(int element_key, int type, float& integral, float& area) {
  integral = 0.0f;
  area = 0.0f;
  model::EleNodes nodes{};
  int key = element_key;
  int n = model::read_ele_nd(2, key, nodes);
  model::EleCoords x{}, y{}, a{};
  for (int i = 0; i < n; ++i) {
    auto u = static_cast<std::size_t>(i);
    if (model::node_xy(nodes[u], x[u], y[u])) {
      a[u] = model::db().nod_table.vp_re[static_cast<std::size_t>(nodes[u])];
    }
  }
  // Types 5 and 6 are integrated like 1 and 2, from their first three or four nodes; further nodes
  // do not enter.
  switch (type) {
    case 1:
    case 5:
      integrate(kTri1, linear_triangle, n, x, y, a, integral, area);
      break;
    case 2:
    case 6:
      integrate(kQuad4, bilinear, n, x, y, a, integral, area);
      break;
    case 3:
    case 7:
      integrate(kTri3, quadratic_triangle, n, x, y, a, integral, area);
      break;
    case 4:
      integrate(kQuad9, serendipity, n, x, y, a, integral, area);
      break;
    default:
      break;
  }
}

void ele_center(int element_key, float& cx, float& cy) {
  model::EleNodes nodes{};
  int key = element_key;
  // The limit keeps the loop inside the fixed node array. Midside nodes count like corners, so the
  // mean need not be the centroid of the area.
  int n = std::min(model::read_ele_nd(2, key, nodes), model::kMaxEleNodes);
  cx = 0.0f;
  cy = 0.0f;
  if (n == 0) return;
  for (int i = 0; i < n; ++i) {
    float x, y;
    model::node_xy(nodes[static_cast<std::size_t>(i)], x, y);
    cx += x;
    cy += y;
  }
  cx /= static_cast<float>(n);
  cy /= static_cast<float>(n);
}

}  // namespace quelm::calc
