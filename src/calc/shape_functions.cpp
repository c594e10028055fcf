/*
 * Evaluates one node's shape function at a local point, for triangles and quadrilaterals of linear
 * and quadratic order. The functions keep no state and do not call each other; within an element
 * each is 1 at its own node and 0 at the others.
 */
#include "calc/shape_functions.h"

#include <array>

namespace quelm::calc {

float tri_shape(int node, float xi, float eta) {
  if (node == 2) return xi;
  if (node == 3) return eta;
  return 1.0f - xi - eta;
}

float shape_q4(int node, float xi, float eta) {
  static constexpr std::array<float, 4> kXi{1.0f, -1.0f, -1.0f, 1.0f};
  static constexpr std::array<float, 4> kEta{1.0f, 1.0f, -1.0f, -1.0f};
  // Tested before the subtraction, since node 0 would wrap to a huge unsigned index.
  if (node < 1 || node > 4) return 0.0f;
  auto k = static_cast<std::size_t>(node - 1);
  return 0.25f * (1.0f + xi * kXi[k]) * (1.0f + eta * kEta[k]);
}

float shape_t6(int node, float xi, float eta) {
  float l1 = 1.0f - xi - eta;
  switch (node) {
    case 1:
      return l1 * (2.0f * l1 - 1.0f);
    case 2:
      return 4.0f * l1 * xi;
    case 3:
      return xi * (2.0f * xi - 1.0f);
    case 4:
      return 4.0f * xi * eta;
    case 5:
      return eta * (2.0f * eta - 1.0f);
    case 6:
      return 4.0f * eta * l1;
    default:
      return 0.0f;
  }
}

float shape_q8(int node, float xi, float eta) {
  static constexpr std::array<float, 8> kXi{1.0f, 0.0f, -1.0f, -1.0f, -1.0f, 0.0f, 1.0f, 1.0f};
  static constexpr std::array<float, 8> kEta{1.0f, 1.0f, 1.0f, 0.0f, -1.0f, -1.0f, -1.0f, 0.0f};
  if (node < 1 || node > 8) return 0.0f;
  auto k = static_cast<std::size_t>(node - 1);
  float xn = kXi[k], yn = kEta[k];
  // The last factor cancels the neighbouring mid-side nodes: for node 1, (1, 1) gives 0.25 x 2 x 2
  // x 1 = 1 and (0, 1) gives 0.
  if (node % 2 == 1)  // corner
    return 0.25f * (1.0f + xi * xn) * (1.0f + eta * yn) * (xi * xn + eta * yn - 1.0f);
  // Exact comparison holds because xn is a table literal; nodes 2 and 6 pass here, 4 and 8 fall
  // through.
  if (xn == 0.0f) return 0.5f * (1.0f - xi * xi) * (1.0f + eta * yn);
  return 0.5f * (1.0f + xi * xn) * (1.0f - eta * eta);
}

}  // namespace quelm::calc
