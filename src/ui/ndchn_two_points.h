// Node chains between two picked points of the node-chain menu: the check of the two points
// and their store as a chain (straight, or an arc about the origin in polar models), and the
// arc test of two picks. The distributions along polylines and between two points hand over to
// the interactive construction, not built in this release.
#pragma once

#include <string>

namespace quelm::ui {

inline constexpr int kPointsTooClose = 21;

// `def_ndchn_2pts_geom`: the chain from (x1, y1) to (x2, y2) stored through the node-chain
// store (an arc about the origin when the polar radii are equal within the arc tolerance).
// Status 21 and "Distance between points less Pick-distance,Input error or use Zoom " when the
// points are closer than 0.35 p (0.35 * 0.05 p for pick mode 0) of the window; nothing stored.
// Afterwards point 1 is point 2 (r1, phi1 too).
void def_ndchn_2pts_geom(float& x1, float& y1, float x2, float y2, int pick_mode, float& r1,
                         float r2, float& phi1, float phi2, int& status);

// `ndchn_arc_check`: in polar models arc 1 when the two picks form an arc about the origin
// (radii within 3.5 arc tolerances, farther apart than 2 p); span the angle from the first to
// the second (0 below 0.01, else made positive); two picks closer than 0.5 p with a span
// above pi are one point: both become their middle and the span a full turn. Other models:
// arc 0, span 0.
void ndchn_arc_check(float& x1, float& y1, float& x2, float& y2, float& r1, float& r2,
                     float& phi1, float& phi2, int& arc, float& span);

// `ndchn_two_points`, `ndchn_polyline_mode`, `ndchn_pick_polyline`: status 1 and
// "<name> is not available in this version" (the builders of the interactive construction are
// not built in this release).
void ndchn_two_points(int& status, std::string& message);
void ndchn_polyline_mode(int mode, int& status, std::string& message);
void ndchn_pick_polyline(int& status, std::string& message);

}  // namespace quelm::ui
