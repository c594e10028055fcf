// Plane geometry shared by node-chain construction, loop walks, meshing and the template
// sketches: the angle at a corner, double-precision polar coordinates and the polar arc
// polyline (drawn by model/draw's draw_arc_polar). pi and 2 pi are the single-precision kPi and
// kTwoPi of base/numbers.h.
#pragma once

#include <array>

namespace quelm::model {

// Counter-clockwise angle in [0, 2 pi) from the direction O->A to the direction O->B,
// computed in double precision from the single-precision points: 0 when A coincides with O,
// pi when B does.
float angle_two_vectors(float ax, float ay, float ox, float oy, float bx, float by);

// Bend angle in degrees, [0, 180], at the middle one of three points: 180 where the way from
// point 1 through point 2 goes straight on to point 3, 0 where it turns back. From the direction
// angles d1 of 1->2 and d2 of 2->3 (degrees in [0, 360), 0 for a zero vector):
// a = d2 + 180 - d1 brought into [0, 360], then folded (360 - a above 180).
float angle_three_points(const std::array<float, 3>& x, const std::array<float, 3>& y);

// atan2(y, x) in (-pi, pi]; 0 when |x| and |y| are both below 1e-7.
double polar_angle_dbl(double x, double y);
// r = sqrt(x^2 + y^2), phi = polar_angle_dbl(x, y).
void cart_to_polar_dbl(double x, double y, double& r, double& phi);

// Largest number of points of a polar arc polyline.
inline constexpr int kArcPolarMaxPoints = 499;

// The points of the curve from (r1, phi1) to (r2, phi2), both turned by phi0 about the origin,
// with radius and angle varying linearly: when phi2 < 0, 2 pi is added to it and also to phi1
// when phi1 < 0; the sweep is 2 pi when both end points coincide exactly. n points, at most
// 499, 2 for n <= 1. Returns the number of points.
int arc_polar_points(float r1, float phi1, float r2, float phi2, int n, float phi0,
                     std::array<float, kArcPolarMaxPoints>& xs,
                     std::array<float, kArcPolarMaxPoints>& ys);

}  // namespace quelm::model
