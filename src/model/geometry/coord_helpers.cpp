/*
 * Converts between cartesian and polar form, measures angles between vectors and turns a segment
 * into points along an arc about the origin. The float versions mostly compute in double and round
 * once at the end, and the vector angles all go through atan2_safe_dbl. calc_seg_length relies on
 * calc_arc_points, which takes radii and angles from cart_to_pol and writes the inner points with
 * pol_to_cart. That path reads the coordinate system and the view settings, so the same two points
 * can give another length when these change.
 */
#include "model/geometry/coord_helpers.h"

#include <algorithm>
#include <cmath>

#include "base/control_state.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/geometry/plane_geometry.h"
#include "base/numbers.h"

namespace quelm::model {

void cart_to_pol(float x, float y, float& r, float& phi) {
  r = std::sqrt(x * x + y * y);
  // Kept in double until after the comparison, since rounding first could already move the angle
  // onto the cut.
  const double p = polar_angle_dbl(x, y);
  // The band just above -pi, which rounding would turn into -pi, is reported as +pi.
  if (p < 0.0 && std::fabs(p) > static_cast<double>(kPiCutF)) {
    phi = kPi;
  } else {
    phi = static_cast<float>(p);
  }
}

void pol_to_cart(float r, float phi, float& x, float& y) {
  double xd, yd;
  pol_to_cart_dbl(r, phi, xd, yd, 1e-15);
  x = static_cast<float>(xd);
  y = static_cast<float>(yd);
}

void pol_to_cart_dbl(double r, double phi, double& x, double& y, double min_radius) {
  if (r < min_radius) {
    x = 0.0;
    y = 0.0;
    return;
  }
  x = std::cos(phi) * r;
  y = std::sin(phi) * r;
}

float deg_to_rad(float degrees) {
  return static_cast<float>(deg_to_rad_pid(static_cast<double>(degrees)));
}

float rad_to_deg(float radians) {
  return static_cast<float>(rad_to_deg_pid(static_cast<double>(radians)));
}

float atan2_safe(float y, float x) { return static_cast<float>(atan2_safe_dbl(y, x)); }

double atan2_safe_dbl(double y, double x) {
  const double tiny = static_cast<double>(1e-20f);
  if (std::fabs(x) < tiny) {
    if (y < 0.0) return -kHalfPiD;
    if (y > 0.0) return kHalfPiD;
    return 0.0;
  }
  // A negative x gives +pi whatever the sign of y, where std::atan2 would give -pi for a tiny
  // negative y.
  if (std::fabs(y) < tiny) return x < 0.0 ? kPiD : 0.0;
  return std::atan2(y, x);
}

namespace {
// The angle from the direction of angle `a` to the vector (tx, ty), in [0, 2 pi).
float angle_to_vector(double a, double tx, double ty) {
  if (static_cast<float>(tx) == 0.0f && static_cast<float>(ty) == 0.0f) return kPi;
  double d = atan2_safe_dbl(ty, tx) - a;
  float result = static_cast<float>(d);
  // Both angles lie within [-pi, pi], so one added turn is enough: from 135 to -135 degrees d is
  // -270, which becomes 90.
  if (d < 0.0) result += kTwoPi;
  return result;
}
}  // namespace

float angle_between_segments(const std::array<float, 4>& x, const std::array<float, 4>& y) {
  double sx = static_cast<double>(x[0]) - x[1], sy = static_cast<double>(y[0]) - y[1];
  double tx = static_cast<double>(x[2]) - x[3], ty = static_cast<double>(y[2]) - y[3];
  // Tested before the second vector: a zero first vector gives 0 even when both are zero, while a
  // zero second vector alone gives pi.
  if (static_cast<float>(sx) == 0.0f && static_cast<float>(sy) == 0.0f) return 0.0f;
  return angle_to_vector(atan2_safe_dbl(sy, sx), tx, ty);
}

AnglesFrom::AnglesFrom(float ax, float ay, float ox, float oy) : ox_(ox), oy_(oy) {
  const double sx = static_cast<double>(ax) - ox, sy = static_cast<double>(ay) - oy;
  at_origin_ = static_cast<float>(sx) == 0.0f && static_cast<float>(sy) == 0.0f;
  if (!at_origin_) a_ = atan2_safe_dbl(sy, sx);
}

float AnglesFrom::to(float bx, float by) const {
  if (at_origin_) return 0.0f;
  // Uses the same double differences and the same helper as angle_between_segments; the two must
  // change together to keep their results equal.
  return angle_to_vector(a_, static_cast<double>(bx) - ox_, static_cast<double>(by) - oy_);
}

int same_screen_pnt(float x, float y) {
  float xn, yn, xo, yo;
  grf::g_window_to_norm(x, y, xn, yn);
  grf::g_window_to_norm(0.0f, 0.0f, xo, yo);
  float dx = xn - xo, dy = yn - yo;
  return std::sqrt(dx * dx + dy * dy) < 0.05f ? 1 : 0;
}

int calc_arc_points(int nmax, std::span<float> x, std::span<float> y) {
  int capacity = static_cast<int>(std::min(x.size(), y.size()));
  if (capacity < 2) return capacity;
  nmax = std::max(2, std::min(nmax, capacity));
  // The end point is saved because the loop below overwrites index 1 with the first inner point.
  const float x_end = x[1], y_end = y[1];
  float r1, r2;
  std::array<float, 2> phi{};
  cart_to_pol(x[0], y[0], r1, phi[0]);
  cart_to_pol(x[1], y[1], r2, phi[1]);
  // Without this, ends at 3.1 and -3.1 would seem 6.2 apart and the arc would run the long way
  // round.
  unwrap_angles(phi);
  if (same_screen_pnt(x[0], y[0]) == 1 || same_screen_pnt(x[1], y[1]) == 1) return 2;
  const float tol = grf::view().draw_param.arc_tolerance;
  // Written as a negation so that two zero radii, whose quotient is NaN, also keep the straight
  // segment. Radii 10 and 10.2 differ by 0.2 / 20.2, about 0.01.
  if (!(tol > std::fabs(r1 - r2) / (r1 + r2))) return 2;
  const float d = phi[1] - phi[0];
  if (!(std::fabs(d) > 0.15f)) return 2;
  // About 20 points per radian: a quarter turn gives 31 points, before the cap at nmax.
  int n = static_cast<int>(std::lround(std::fabs(d) * 20.0f));
  n = std::min(n, nmax);
  if (n > 2) {
    // The radius is interpolated along with the angle, so slightly unequal ends are joined without
    // a jump.
    const float dr = (r2 - r1) / static_cast<float>(n - 1);
    const float dphi = d / static_cast<float>(n - 1);
    float r = r1, p = phi[0];
    for (int k = 1; k <= n - 2; ++k) {
      r += dr;
      p += dphi;
      pol_to_cart(r, p, x[static_cast<std::size_t>(k)], y[static_cast<std::size_t>(k)]);
    }
  }
  n = std::max(n, 2);
  x[static_cast<std::size_t>(n - 1)] = x_end;
  y[static_cast<std::size_t>(n - 1)] = y_end;
  return n;
}

float calc_seg_length(const std::array<float, 2>& a, const std::array<float, 2>& b) {
  if (control().coord_system == kCoordPolar) {
    // Two angles on one branch differ by less than pi, so an arc has at most 63 points.
    std::array<float, 64> xs{}, ys{};
    xs[0] = a[0];
    ys[0] = a[1];
    xs[1] = b[0];
    ys[1] = b[1];
    int n = calc_arc_points(static_cast<int>(xs.size()), xs, ys);
    if (n < 2) return 0.0f;
    // Sums the chords between the arc points; where the segment was kept straight there is one
    // chord, the plain distance.
    float length = 0.0f;
    for (int i = 1; i < n; ++i) {
      float dx = xs[static_cast<std::size_t>(i)] - xs[static_cast<std::size_t>(i - 1)];
      float dy = ys[static_cast<std::size_t>(i)] - ys[static_cast<std::size_t>(i - 1)];
      length += std::sqrt(dx * dx + dy * dy);
    }
    return length;
  }
  float dx = b[0] - a[0], dy = b[1] - a[1];
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace quelm::model
