// Points along an arc, and the parametric planar spline under tension (Cline's curve fitting
// with splines under tension): the set-up of its curvature terms and its evaluation at a
// fraction of the polygon length. Single precision throughout, as the stored lines are.
#pragma once

#include <span>

namespace quelm::model {

// `arc_point_list`: n points (x, y) on the circle about (cx, cy) from the start to the end
// angle, evenly spaced; a start above the end is first reduced by 2 pi (written back). n 1
// gives the start point, n 0 or less nothing.
void arc_point_list(int n, float cx, float cy, float radius, float& start, float end,
                    std::span<float> x, std::span<float> y);

// End-slope switches of the set-up.
inline constexpr int kSlopesGiven = 0;
inline constexpr int kSlopeEndEstimated = 1;
inline constexpr int kSlopeStartEstimated = 2;
inline constexpr int kSlopesEstimated = 3;
inline constexpr int kCurveClosed = 4;

// `tension_curve_setup`: the curvature terms xp, yp of the curve through the n points under
// the tension sigma; slopes are tangent angles (radians), given or estimated as the switch
// says; temp is work space of n entries; s the polygon length. Returns 0, or 1 and a message
// on the message line for fewer than 2 points, sigma 0 or two consecutive equal points
// (nothing computed then).
int tension_curve_setup(int n, std::span<const float> x, std::span<const float> y, float slp1,
                        float slpn, std::span<float> xp, std::span<float> yp,
                        std::span<float> temp, float sigma, int end_switch, float& s);

// Where an evaluation stopped, so that the next one at a larger parameter goes on from there.
struct SplineCursor {
  int interval = 2;         // 1-based index of the interval's end point
  double length_before = 0;  // polygon length before that interval
};

// `eval_tension_spline`: the point at the fraction t of the polygon length L (t negative:
// |t|, searching on from the cursor); with want_slope the tangent angle as well (at t = 0 the
// tangent at the first point). Past the last point: the last point.
void eval_tension_spline(float t, float& x, float& y, int n, std::span<const float> xs,
                         std::span<const float> ys, std::span<const float> xp,
                         std::span<const float> yp, float length, float sigma, int want_slope,
                         float& slope, SplineCursor& cursor);

}  // namespace quelm::model
