/*
 * Computes corner angles, polar coordinates and the points of polar arcs, without keeping any
 * state between calls. The bend angle is formed from two direction angles in degrees, while the
 * polar functions work in radians. An arc is stepped in radius and angle together, but its last
 * point is computed straight from the end values, so rounding gathered in the steps does not reach
 * it.
 */
#include "model/geometry/plane_geometry.h"

#include <algorithm>
#include <cmath>

#include "model/geometry/coord_helpers.h"
#include "base/numbers.h"

namespace quelm::model {

float angle_two_vectors(float ax, float ay, float ox, float oy, float bx, float by) {
  return angle_between_segments({ax, ox, bx, ox}, {ay, oy, by, oy});
}

namespace {

// Direction angle of (dx, dy) in degrees, [0, 360); 0 for a zero vector.
double direction_deg(double dx, double dy) {
  if (dx == 0.0 && dy == 0.0) return 0.0;
  double a = std::atan2(dy, dx) / kDegToRad;
  if (a < 0.0) a += 360.0;
  // Adding 360 to a tiny negative angle can round to exactly 360, which must become 0 to keep the
  // range half open.
  return a >= 360.0 ? 0.0 : a;
}

}  // namespace

float angle_three_points(const std::array<float, 3>& x, const std::array<float, 3>& y) {
  const double d1 = direction_deg(static_cast<double>(x[1]) - x[0], static_cast<double>(y[1]) - y[0]);
  const double d2 = direction_deg(static_cast<double>(x[2]) - x[1], static_cast<double>(y[2]) - y[1]);
  double a = d2 + 180.0 - d1;
  while (a < 0.0) a += 360.0;
  while (a > 360.0) a -= 360.0;
  // For (0, 0), (1, 0), (1, 1): d1 = 0 and d2 = 90 give a = 270, folded to 90.
  if (a > 180.0) a = 360.0 - a;
  return static_cast<float>(a);
}

double polar_angle_dbl(double x, double y) {
  return (std::fabs(x) < 1e-7 && std::fabs(y) < 1e-7) ? 0.0 : std::atan2(y, x);
}

void cart_to_polar_dbl(double x, double y, double& r, double& phi) {
  r = std::sqrt(x * x + y * y);
  phi = polar_angle_dbl(x, y);
}

int arc_polar_points(float r1, float phi1, float r2, float phi2, int n, float phi0,
                     std::array<float, kArcPolarMaxPoints>& xs,
                     std::array<float, kArcPolarMaxPoints>& ys) {
  double a1 = phi1, a2 = phi2;
  if (phi2 < 0.0f) {
    // From phi1 = 3 to phi2 = -3 the sweep becomes about 0.28 across the branch cut instead of -6;
    // when both are negative both shift and the sweep stays the same.
    a2 += kTwoPiD;
    if (phi1 < 0.0f) a1 += kTwoPiD;
  }
  const double rd1 = r1, rd2 = r2;
  const bool closed =
      rd1 * std::cos(a1) == rd2 * std::cos(a2) && rd1 * std::sin(a1) == rd2 * std::sin(a2);
  const double sweep = closed ? kTwoPiD : a2 - a1;
  // At least 2 points, so the divisions by m - 1 below never meet a zero.
  const int m = n <= 1 ? 2 : std::min(n, kArcPolarMaxPoints);
  const double step_a = sweep / (m - 1), step_r = (rd2 - rd1) / (m - 1);
  double a = a1 + phi0, r = rd1;
  xs[0] = static_cast<float>(r * std::cos(a));
  ys[0] = static_cast<float>(r * std::sin(a));
  for (int i = 1; i <= m - 2; ++i) {
    a += step_a;
    r += step_r;
    xs[static_cast<std::size_t>(i)] = static_cast<float>(r * std::cos(a));
    ys[static_cast<std::size_t>(i)] = static_cast<float>(r * std::sin(a));
  }
  const double ae = a2 + phi0;
  xs[static_cast<std::size_t>(m - 1)] = static_cast<float>(rd2 * std::cos(ae));
  ys[static_cast<std::size_t>(m - 1)] = static_cast<float>(rd2 * std::sin(ae));
  return m;
}

}  // namespace quelm::model
