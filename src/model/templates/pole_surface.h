// The pole surface of the pole-piece rotors: the points of the surface of one pole piece
// from the rotor circle on the pole centre line (P1) to the edge of the pole surface (P2), in
// the local frame of the half sector (magnet axis on the positive y axis, pole centre line at
// the half pitch hp from it towards positive x). Two shapes: an arc of its own radius tangent
// to the rotor circle at P1, and an inverse-cosine curve that widens the air gap towards the
// pole edges.
#pragma once

#include <vector>

namespace quelm::model {

// At most this many points in one surface (the limit of `def_nc_points`).
inline constexpr int kMaxPoleSurfacePoints = 20000;

struct PoleSurface {
  // Polar points (radius m, angle rad) from P1 to P2, P1 first.
  std::vector<double> r;
  std::vector<double> phi;
  // P2, the end of the surface (x, y).
  double x2 = 0.0;
  double y2 = 0.0;
  // false: the shape does not reach its end (no points).
  bool ok = false;
};

// The arc of radius `rai` (<= r2) about M = (sin hp (r2 - rai), cos hp (r2 - rai)), tangent to
// the rotor circle of radius r2 at P1, laid from P1 towards the magnet axis with the angle step
// r2 x step / rai about M. Stepping stops at the first point with x <= half_w or a polar angle
// of pi/2 or more; that point is dropped, and the one before it gives way to P2 = (half_w, the
// arc's height at half_w). An arc that does not reach x = half_w within a quarter turn about M
// (or a step, radius or width out of range, or more than kMaxPoleSurfacePoints points) gives
// ok = false.
PoleSurface pole_surface_arc(double r2, double rai, double hp, double step, double half_w);

// The inverse-cosine surface r(d) = r2 + g - g / cos(pi d / (2 hp)), d the angular distance from
// the pole centre line. Each new point starts with the angular increment `step`, shrunk by
// 0.999 while its chord from the previous point exceeds 1.02 g / 2. Points are added until one
// reaches the radius r_end (or the magnet axis); that one is moved along its ray onto r_end and
// is P2. ok = false for r_end >= r2, g <= 0, step <= 0 or too many points.
PoleSurface pole_surface_inverse_cos(double r2, double g, double hp, double step, double r_end);

}  // namespace quelm::model
