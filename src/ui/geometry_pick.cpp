#include "ui/geometry_pick.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "base/program_state.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "model/db/db_points_lines.h"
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
  if (e1 > e2 && e1 - e2 > std::numbers::pi) e1 -= kTwoPi;
  if (e2 > e1 && e2 - e1 > std::numbers::pi) e2 -= kTwoPi;
  double pa = a;
  const double base = std::min({e1, e2, pa});
  e1 -= base;
  e2 -= base;
  pa -= base;
  for (double* v : {&e1, &e2, &pa})
    if (*v > kTwoPi) *v -= kTwoPi;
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

float zoom_diagonal2() {
  const grf::Window& w = grf::grf_state().zoom_window;
  return (w[0] - w[1]) * (w[0] - w[1]) + (w[2] - w[3]) * (w[2] - w[3]);
}

}  // namespace

void pick_point(float& x, float& y, float factor, int& key, int& status) {
  status = 1;
  if (model::get_numpt() == 0) return;
  const int found = nearest_point(x, y, zoom_diagonal2() * kRadiusShare * factor * factor);
  if (found != 0) {
    status = 0;
    key = found;
  } else {
    model::message_ok(" Point not selected!!");
  }
}

void find_geom_point_near(float& x, float& y, int& key, int pick_mode) {
  key = 0;
  constexpr int kLastMode = 10;
  if (pick_mode > kLastMode) return;
  float share = 1.0f;
  switch (pick_mode) {
    case 0: share = 0.1f; break;
    case 1: share = 0.8f; break;
    case 3: case 4: share = 0.025f; break;
    case 5: share = 0.02f; break;
    case 6: share = 0.005f; break;
    case 8: share = 0.2f; break;
    default: share = pick_mode < 0 ? 0.02f : 1.0f; break;
  }
  key = nearest_point(x, y, zoom_diagonal2() * share * share);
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
      key = k;
      status = 0;
    }
  }
  if (status != 0) model::message_ok(" Line not selected!!");
}

}  // namespace quelm::ui
