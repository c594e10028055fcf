/*
 * Classifies both lines as horizontal, vertical or sloping, computes the crossing by the formula
 * that suits the pair, then tests the point against the boxes of the segments. Segment 2 is tested
 * first, so a miss there returns 0 even when the point lies on segment 1.
 */
#include "model/geometry/intersect_lines.h"

#include <cmath>

namespace quelm::model {

namespace {
// Strictly below both or strictly above both.
bool outside(double v, double a, double b) { return (v < a && v < b) || (v > a && v > b); }
}  // namespace

int intersect_lines_d(double x1, double x2, double y1, double y2, double x3, double x4, double y3,
                      double y4, double& xs, double& ys) {
  // dx1 is taken backwards and dy1 forwards, so the slope is -dy1 / dx1; hence the minus signs
  // below.
  const double dx1 = x1 - x2, dy1 = y2 - y1;
  if (std::sqrt(dx1 * dx1 + dy1 * dy1) < 1e-100) return 0;
  xs = 0.0;
  ys = 0.0;
  const bool h1 = std::fabs(dx1) > std::fabs(dy1) && std::fabs(dy1 / dx1) < 1e-10;
  // dy1 cannot be 0 in this division: the length test then leaves dx1 non-zero and h1 is true.
  const bool v1 = !h1 && std::fabs(dx1 / dy1) < 1e-10;
  const double t = dy1 * (x3 - x4) - dx1 * (y4 - y3);
  if (std::fabs(t) < 1e-250) return 0;
  const double dx2 = x3 - x4, dy2 = y4 - y3;
  const bool h2 = std::fabs(dx2) > std::fabs(dy2) && std::fabs(dy2 / dx2) < 1e-10;
  const bool v2 = std::fabs(dx2) <= std::fabs(dy2) && std::fabs(dx2 / dy2) < 1e-10;

  bool test_y2 = true, test_x2 = true;
  if (h2 && !h1) {
    ys = y3;
    xs = v1 ? x1 : x1 - dx1 * (y3 - y1) / dy1;
    test_y2 = false;
  } else if (v2 && !v1) {
    xs = x3;
    ys = h1 ? y1 : y1 - dy1 * (x3 - x1) / dx1;
    test_x2 = false;
  } else if (h1 && !h2 && !v2) {
    ys = y1;
    xs = x3 - dx2 * (y1 - y3) / dy2;
  } else if (v1 && !h2 && !v2) {
    xs = x1;
    ys = y3 - dy2 * (x1 - x3) / dx2;
  } else {
    // Each line reads dy * x + dx * y = v (or w), and Cramer's rule with determinant t solves the
    // pair.
    const double v = y2 * x1 - y1 * x2;
    const double w = y4 * x3 - x4 * y3;
    xs = (dx2 * v - dx1 * w) / t;
    ys = (dy1 * w - dy2 * v) / t;
    if (h1 && h2) test_y2 = false;
    if (v1 && v2) test_x2 = false;
  }

  if (test_y2 && outside(ys, y3, y4)) return 0;
  if (test_x2 && outside(xs, x3, x4)) return 0;
  if (!h1 && outside(ys, y1, y2)) return 1;
  if (!v1 && outside(xs, x1, x2)) return 1;
  return 2;
}

}  // namespace quelm::model
