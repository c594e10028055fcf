// Conversions between cartesian and polar coordinates, angle helpers near the branch cut,
// distances to lines and the polyline along an arc about the origin.
//
// Angles are radians; pi is the single-precision kPi of base/numbers.h throughout. The precision
// rules (single precision in and out, computed in double where noted) change results at the
// thresholds and are kept exactly.
#pragma once

#include <array>
#include <cmath>
#include <span>

#include "base/numbers.h"
#include "base/plane_lines.h"  // dist_pnt_line
#include "model/geometry/angle_turns.h"

namespace quelm::model {

// (x, y) to radius and angle; the angle lies in [-kPiCutF, pi], the origin has angle 0.
void cart_to_pol(float x, float y, float& r, float& phi);
// (x, y) to radius and angle in the precision of T, for the script side: the angle is 0 when |x|
// and |y| are below 1e-10; when only |y| is, 0 for x > 0 and pi (the double value rounded to T)
// for x < 0; else atan2(y, x).
template <class T>
void cart_to_pol_axes(T x, T y, T& r, T& phi) {
  if (std::fabs(x) < 1e-10 && std::fabs(y) < 1e-10) {
    phi = T(0);
  } else if (std::fabs(y) < 1e-10) {
    phi = x > T(0) ? T(0) : static_cast<T>(kPiDouble);
  } else {
    phi = std::atan2(y, x);
  }
  r = std::sqrt(x * x + y * y);
}

// (x cos a - y sin a + dx, x sin a + y cos a + dy) in place, in the precision of T.
template <class T>
void rotate_translate(T& x, T& y, T angle, T dx, T dy) {
  const T c = std::cos(angle), s = std::sin(angle);
  const T nx = x * c - y * s + dx;
  y = x * s + y * c + dy;
  x = nx;
}

// Radius and angle to (x, y); a radius below 1e-15 (every negative one too) gives (0, 0).
void pol_to_cart(float r, float phi, float& x, float& y);
// The same in double precision; a radius below min_radius gives (0, 0).
void pol_to_cart_dbl(double r, double phi, double& x, double& y, double min_radius = 1e-16);

float deg_to_rad(float degrees);
float rad_to_deg(float radians);

// Angle of the vector (x, y), exact on the axes (components below 1e-20 count as 0).
float atan2_safe(float y, float x);
double atan2_safe_dbl(double y, double x);

// Angle from the vector P1->P0 to the vector P3->P2, in [0, 2 pi).
float angle_between_segments(const std::array<float, 4>& x, const std::array<float, 4>& y);

// The angles from the vector O->A to the vectors O->B of many points B about one O, each as
// angle_between_segments({ax, ox, bx, ox}, {ay, oy, by, oy}) gives it; the direction O->A is
// taken once.
class AnglesFrom {
 public:
  AnglesFrom(float ax, float ay, float ox, float oy);
  float to(float bx, float by) const;

 private:
  float ox_, oy_;
  double a_ = 0.0;
  bool at_origin_ = false;
};

// Replaces the segment from (x[0], y[0]) to (x[1], y[1]) by points along the circle about the
// origin when both ends lie on it; returns the number of points (at least 2, at most nmax and
// the array sizes). The end points come back exactly.
int calc_arc_points(int nmax, std::span<float> x, std::span<float> y);

// Length of the path from A to B: along the arc in the polar coordinate system, else straight.
float calc_seg_length(const std::array<float, 2>& a, const std::array<float, 2>& b);

// 1 when (x, y) is drawn within 0.05 normalised units of the model origin, else 0.
int same_screen_pnt(float x, float y);

}  // namespace quelm::model
