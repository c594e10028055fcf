/*
 * Finds the geometry at a locator position: the nearest point, the nearest line, or a snap
 * position that weighs line ends, feet on lines and the grid. Every search scans the point or line
 * table in sequence and keeps the best candidate so far. Straight lines are measured with
 * foot_point and arcs about the origin with arc_foot. Positions come back in the caller's x and y,
 * which the point searches change only when something was found.
 */
#include "ui/geometry_pick.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "model/db/db_points_lines.h"
#include "model/db/point_search.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/winding_drawing.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::ui {

namespace {

constexpr float kRadiusShare = 0.01f;  // (0.1 of the diagonal) squared
constexpr float kOnPoint = 1e-30f;
constexpr double kShortSegment = 1e-20;
constexpr double kFarAway = 1e20;

// The foot of the perpendicular from p onto the line through a and b; false for a degenerate
// segment.
bool foot_point(double px, double py, double ax, double ay, double bx, double by, double& fx,
                double& fy) {
  const double dx = bx - ax, dy = by - ay;
  const double length2 = dx * dx + dy * dy;
  if (length2 < kShortSegment) return false;
  // The foot is not limited to the segment: a = (0, 0), b = (4, 0) and p = (5, 1) give t = 1.25
  // and the foot (5, 0). Callers therefore first check that p lies near the middle of the segment.
  const double t = ((px - ax) * dx + (py - ay) * dy) / length2;
  fx = ax + t * dx;
  fy = ay + t * dy;
  return true;
}

// The foot on an arc about the origin: the arc unrolled into the plane (angle * mean radius,
// radius), the point projected onto it and the foot rolled back.
bool arc_foot(double px, double py, float x1, float y1, float x2, float y2, double& fx,
              double& fy) {
  float r1 = 0, a1 = 0, r2 = 0, a2 = 0, r = 0, a = 0;
  model::cart_to_pol(x1, y1, r1, a1);
  model::cart_to_pol(x2, y2, r2, a2);
  model::cart_to_pol(static_cast<float>(px), static_cast<float>(py), r, a);
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  double e1 = a1, e2 = a2;
  // Ends on both sides of the angle's jump are brought together, so that the arc runs the short
  // way round. Ends at 350 and 10 degrees become -10 and 10. For a point at 355 the base is -10,
  // the three angles become 0, 20 and 365, and the loop below brings the last one to 5.
  if (e1 > e2 && e1 - e2 > std::numbers::pi) e1 -= kTwoPi;
  if (e2 > e1 && e2 - e1 > std::numbers::pi) e2 -= kTwoPi;
  double pa = a;
  const double base = std::min({e1, e2, pa});
  e1 -= base;
  e2 -= base;
  pa -= base;
  for (double* v : {&e1, &e2, &pa})
    if (*v > kTwoPi) *v -= kTwoPi;
  // The approximate mean of the three radii turns angles into lengths, so that both directions of
  // the unrolled plane have the same scale.
  const double s = (r1 + r2 + r) * 0.333;
  double u = 0, w = 0;
  if (!foot_point(pa * s, r, e1 * s, r1, e2 * s, r2, u, w)) return false;
  model::pol_to_cart_dbl(w, u / s + base, fx, fy, 0.0);
  return true;
}

// The nearest geometry point closer than sqrt(limit2); its key, or 0, and (x, y) moved onto it.
int nearest_point(float& x, float& y, float limit2) {
  int found = 0;
  const int count = model::get_numpt();
  float bx = x, by = y;
  for (int i = 0; i < count; ++i) {
    int k = 0;
    float px = 0, py = 0;
    if (!model::read_pnt(i == 0 ? 0 : 1, k, px, py)) break;
    const float d2 = (x - px) * (x - px) + (y - py) * (y - py);
    // The limit shrinks with each hit, so a later point must be strictly closer, and of points at
    // the same distance the first in the table wins. The caller's x and y stay unchanged until the
    // scan ends, since the distances are measured from them.
    if (d2 >= limit2) continue;
    found = k;
    limit2 = d2;
    bx = px;
    by = py;
    if (d2 < kOnPoint) break;
  }
  if (found != 0) {
    x = bx;
    y = by;
  }
  return found;
}

// The search-radius factor of a pick mode (modes up to 10).
float pick_share(int pick_mode) {
  switch (pick_mode) {
    case 0: return 0.1f;
    case 1: return 0.8f;
    case 3: case 4: return 0.025f;
    case 5: return 0.02f;
    case 6: return 0.005f;
    case 8: return 0.2f;
    // Negative modes search very closely; modes 2, 7, 9 and 10 use the full radius.
    default: return pick_mode < 0 ? 0.02f : 1.0f;
  }
}

// Squared, so that it can be compared with squared distances without a root.
float zoom_diagonal2() {
  const grf::Window& w = grf::grf_state().zoom_window;
  return (w[0] - w[1]) * (w[0] - w[1]) + (w[2] - w[3]) * (w[2] - w[3]);
}

}  // namespace

void pick_point(float& x, float& y, float factor, int& key, int& status) {
  status = 1;
  // With no points in the model the status stays 1 and no message appears.
  if (model::get_numpt() == 0) return;
  // The radius is a tenth of the zoom diagonal times the factor: a diagonal of 2 and a factor of
  // 0.5 give 4 * 0.01 * 0.25 = 0.01, a radius of 0.1. When nothing is found `key` keeps its old
  // value.
  const int found = nearest_point(x, y, zoom_diagonal2() * kRadiusShare * factor * factor);
  if (found != 0) {
    status = 0;
    key = found;
  } else {
    model::message_ok_unless_script(" Point not selected!!");
  }
}

void nearest_geom_point(float& x, float& y, int& key, int pick_mode) {
  key = 0;
  constexpr int kLastMode = 10;
  if (pick_mode > kLastMode) return;
  const float share = pick_share(pick_mode);
  // The share applies to the whole diagonal here, so mode 0 reaches a tenth of it; without a hit
  // the key is 0 and the position stays.
  key = nearest_point(x, y, zoom_diagonal2() * share * share);
}

void find_geom_point_near(float& x, float& y, int& status, int pick_mode, int& last_point,
                          int& line_key) {
  line_key = 0;
  constexpr int kLastMode = 10;
  // This exit leaves `status` untouched, so callers set it beforehand, as snap_point does.
  if (pick_mode > kLastMode || model::get_numln() == 0) return;
  const float share = pick_share(pick_mode);
  float p = 0, w = 0, h = 0;
  model::get_pick_tolerance(p, w, h);
  const double r0 = static_cast<double>(std::max(w, h)) * share * p;
  model::draw_symbol(x, y, 2, 3);
  const double px = x, py = y;
  double best_end = r0, best_line = r0;
  bool end_taken = false, line_taken = false;
  // The point returned last time is passed over, which keeps a repeated pick from landing on it
  // again. An end point taken during the scan is excluded too, so it is not taken a second time
  // through another line that shares it.
  int excluded = last_point;
  double ex = 0, ey = 0, fx = 0, fy = 0;
  int end_key = 0, end_line = 0, foot_line = 0;
  const float tolerance = grf::view().draw_param.arc_tolerance;
  const int count = model::get_numln();
  for (int i = 0; i < count; ++i) {
    int k = 0, l1 = 0, l2 = 0;
    if (!model::read_lin_sign(i == 0 ? 0 : 1, k, l1, l2)) break;
    int k1 = std::abs(l1), k2 = std::abs(l2);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!model::read_pnt(2, k1, x1, y1) || !model::read_pnt(2, k2, x2, y2)) continue;
    const double d1 = std::hypot(px - x1, py - y1), d2 = std::hypot(px - x2, py - y2);
    const double length = std::hypot(double(x1) - x2, double(y1) - y2);
    const double dm = std::hypot(px - 0.5 * (double(x1) + x2), py - 0.5 * (double(y1) + y2));
    // Skips lines clearly out of reach: both ends more than three search radii away and the
    // position over 0.6 of the length from the midpoint. For a radius of 1 and a length of 10
    // those limits are 3 and 6.
    if (std::min(d1, d2) * std::min(d1, d2) > 9.0 * r0 * r0 && dm > 0.6 * length) continue;
    // Only the closer end of a line can be taken; at equal distances neither is, and the line is
    // tried for a foot instead.
    if (d1 <= best_end && k1 != excluded && d1 < d2) {
      best_end = d1;
      excluded = end_key = k1;
      ex = x1;
      ey = y1;
      end_line = k;
      end_taken = true;
    } else if (d2 <= best_end && k2 != excluded && d2 < d1) {
      best_end = d2;
      excluded = end_key = k2;
      ex = x2;
      ey = y2;
      end_line = k;
      end_taken = true;
    }
    // Once an end point is taken no further feet are computed. The factor just under a quarter
    // keeps the position inside the circle over the segment, so a straight line's foot falls
    // between its ends.
    if (end_taken || !(dm < std::sqrt(0.2499 * length * length))) continue;
    const double r1 = std::hypot(double(x1), double(y1)), r2 = std::hypot(double(x2), double(y2));
    // A line is treated as an arc only if a link is negative and both radii agree: with a
    // tolerance of 0.01, radii 1.00 and 1.01 give 0.0201 > 0.01.
    const bool arc = (l1 < 0 || l2 < 0) && (r1 + r2) * tolerance > std::abs(r1 - r2);
    double ux = 0, uy = 0;
    float ax1 = x1, ay1 = y1, ax2 = x2, ay2 = y2;
    // An end point at the origin takes the direction of the other.
    if (arc && r1 < r0) {
      // The end is shifted a thousandth of the search radius off the origin, just enough to give
      // it an angle.
      ax1 = static_cast<float>(1e-3 * r0 * x2 / r2);
      ay1 = static_cast<float>(1e-3 * r0 * y2 / r2);
    }
    if (arc && r2 < r0) {
      ax2 = static_cast<float>(1e-3 * r0 * x1 / r1);
      ay2 = static_cast<float>(1e-3 * r0 * y1 / r1);
    }
    const bool ok = arc ? arc_foot(px, py, ax1, ay1, ax2, ay2, ux, uy)
                        : foot_point(px, py, x1, y1, x2, y2, ux, uy);
    if (!ok) continue;
    const double d = std::hypot(px - ux, py - uy);
    if (d < best_line) {
      best_line = d;
      fx = ux;
      fy = uy;
      foot_line = k;
      excluded = 0;
      line_taken = true;
    }
  }
  // A foot found on a line goes before an end point. It clears `last_point`, so the next call
  // excludes no point.
  if (line_taken) {
    x = static_cast<float>(fx);
    y = static_cast<float>(fy);
    status = kSnapOnLine;
    last_point = 0;
    line_key = foot_line;
  } else if (end_taken) {
    x = static_cast<float>(ex);
    y = static_cast<float>(ey);
    status = kSnapEndPoint;
    last_point = end_key;
    line_key = end_line;
  } else {
    status = kSnapNothing;
  }
}

void snap_point(float& x, float& y, int& status, int pick_mode) {
  // The position as picked is kept, because geometry and grid are both compared by their distance
  // from it.
  const float x0 = x, y0 = y;
  int last = 0, line = 0;
  status = 0;
  find_geom_point_near(x, y, status, pick_mode, last, line);
  const bool rz = control().coord_system == kCoordRz;
  if (rz && x < 0.0f) x = 0.0f;
  const grf::DrawParam& d = grf::view().draw_param;
  if (d.grid_flag == 0) {
    model::draw_symbol(x, y, 1, 1);
    return;
  }
  // The spacing must not be zero while the grid is on.
  const double g = d.grid_spacing;
  // The cast cuts towards zero, so the other side of the grid cell lies away from zero, in the
  // direction of the sign. With a spacing of 5 and x = -7 the index is -1 and the two grid lines
  // are -5 and -10.
  const auto i = static_cast<long>(x / g), j = static_cast<long>(y / g);
  const long sx = x0 < 0.0f ? -1 : 1, sy = y0 < 0.0f ? -1 : 1;
  const std::array<std::array<long, 2>, 4> candidates{
      {{i, j}, {i + sx, j}, {i, j + sy}, {i + sx, j + sy}}};
  double best = kFarAway, gx = x, gy = y;
  for (const auto& c : candidates) {
    const double cx = static_cast<double>(c[0]) * g, cy = static_cast<double>(c[1]) * g;
    const double d2 = std::min((cx - x0) * (cx - x0) + (cy - y0) * (cy - y0), kFarAway);
    // Distances are capped, so for a position extremely far out no corner would be smaller; the
    // first corner is then taken.
    if (d2 < best || (best >= kFarAway && &c == &candidates[0])) {
      best = d2;
      gx = cx;
      gy = cy;
    }
  }
  const double found2 = (double(x) - x0) * (double(x) - x0) + (double(y) - y0) * (double(y) - y0);
  if (status <= kSnapNothing || best < found2) {
    x = static_cast<float>(gx);
    y = static_cast<float>(gy);
  }
  if (rz && x < 0.0f) x = 0.0f;
  model::draw_symbol(x, y, 1, 1);
}

void pick_line(float x, float y, int& key, int& status) {
  status = 1;
  const int count = model::get_numln();
  double best = kFarAway;
  const float tolerance = grf::view().draw_param.arc_tolerance;
  for (int i = 0; i < count; ++i) {
    int k = 0, p1 = 0, p2 = 0;
    if (!model::read_lin_sign(i == 0 ? 0 : 1, k, p1, p2)) break;
    int k1 = std::abs(p1), k2 = std::abs(p2);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!model::read_pnt(2, k1, x1, y1) || !model::read_pnt(2, k2, x2, y2)) continue;
    const double xm = 0.5 * (x1 + x2), ym = 0.5 * (y1 + y2);
    const double chord2 = (double(x1) - x2) * (double(x1) - x2) + (double(y1) - y2) * (double(y1) - y2);
    // The position must lie within the circle that has the chord as its diameter. For the chord
    // (0, 0) to (4, 0), the position (2, 1.5) gives 2.25 against 4 and is tried, while (2, 3)
    // gives 9 and is skipped. No other search radius applies.
    if (chord2 * 0.25 < (x - xm) * (x - xm) + (y - ym) * (y - ym)) continue;
    const double r1 = std::hypot(double(x1), double(y1)), r2 = std::hypot(double(x2), double(y2));
    const bool arc = (p1 < 0 || p2 < 0) && (r1 + r2) * tolerance > std::abs(r1 - r2);
    double fx = 0, fy = 0;
    const bool ok = arc ? arc_foot(x, y, x1, y1, x2, y2, fx, fy)
                        : foot_point(x, y, x1, y1, x2, y2, fx, fy);
    if (!ok) continue;
    const double d2 = (x - fx) * (x - fx) + (y - fy) * (y - fy);
    if (d2 < best) {
      best = d2;
      // The key is written only for a hit, so it keeps the caller's value when the status stays 1.
      key = k;
      status = 0;
    }
  }
  if (status != 0) model::message_ok_unless_script(" Line not selected!!");
}

}  // namespace quelm::ui
