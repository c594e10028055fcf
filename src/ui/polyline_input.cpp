/*
 * Builds a polyline in the caller's arrays point by point and draws it as it grows. The public
 * entry points differ in snap distance and arc variant and all end in add_point, which handles
 * undo, the first point and closing before it decides between arc, straight segment and moving the
 * last point. Each added segment leaves its point count on a stack in the program state, and undo
 * pops that count to know how many points to remove. The stack is emptied when a first point is
 * placed, so the caller's n and the stack must belong to the same polyline.
 */
#include "ui/polyline_input.h"

#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/control_state.h"
#include "grf/grf_primitives.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/chains/ndchn_services.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_window.h"
#include "model/db/point_search.h"
#include "model/draw/model_drawing.h"
#include "model/draw/sketch_lines.h"
#include "grf/view_state.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"
#include "model/draw/locator.h"

namespace quelm::ui {

namespace {

constexpr float kTwelveDegrees = 0.20943952f;
constexpr float kTurnBack = 3.7699115f;  // 216 degrees
constexpr float kNoNodeDistance = 1e19f;  // the smallest node distance of a model without chains

int nint(float v) { return static_cast<int>(std::lround(v)); }

// Adds one turn at most, so the input must lie above minus a full turn. For example -1.0 becomes
// 5.283, and exactly 2 pi stays as it is.
float normal_angle(float a) {
  if (a < 0.0f) a += kTwoPi;
  while (a > kTwoPi) a -= kTwoPi;
  return a;
}

// Appends a point, drawing the segment to it.
void append(int& n, std::span<float> xs, std::span<float> ys, float x, float y) {
  // n is both the count and the next free index; there is no bounds check here, so callers limit
  // their point count first.
  xs[static_cast<std::size_t>(n)] = x;
  ys[static_cast<std::size_t>(n)] = y;
  ++n;
  model::draw_to_arc(control().coord_system, x, y);
}

// The erase colour of a removed segment: its element's superelement colour, or the background.
int erase_colour(float x, float y) {
  int key = 0, status = 1;
  model::find_ele_at_xy(x, y, key, status);
  if (status == 0) {
    // The sign of the stored key is dropped before the lookup. An element whose superelement is
    // not in use falls through to the background colour.
    const int se = std::abs(model::db().ele_table.sekey[static_cast<std::size_t>(key)]);
    if (model::db().se_table.in_use(se)) return model::db().se_table.col[static_cast<std::size_t>(se)];
  }
  return grf::view().background_colour;
}

// add_polyline_pnt with the snap distance given; `sp` chooses the salient-pole variant.
void add_point(int& n, float& x, float& y, std::span<float> xs, std::span<float> ys, float snap,
               int key, int mode, int colour, float pct, bool sp = false);

float snap_distance(int from_main_view) {
  float tol, w, h;
  model::get_pick_tolerance(tol, w, h);
  // With tol 0.02 and h 0.5 the snap distance is 0.005, or 0.0005 for a point read through the
  // inset.
  float snap = 0.5f * tol * h;
  if (from_main_view <= 0) snap *= 0.1f;
  return snap;
}

}  // namespace

float arc_spacing_of_model() {
  // The arc is cut as finely as the mesh is where its nodes lie closest; without node chains
  // the angle alone decides (0).
  model::min_node_distance();
  const float d = model::ndchn_state().min_node_distance;
  return d < kNoNodeDistance ? d : 0.0f;
}

PolylineInput& polyline_input() { return *state().ui.polyline_input; }

void add_polyline_pnt(int& n, float& x, float& y, std::span<float> xs, std::span<float> ys,
                      int from_main_view, int key, int mode, int colour, float pct) {
  add_point(n, x, y, xs, ys, snap_distance(from_main_view), key, mode, colour, pct);
}

void add_polyline_pnt_sp(int& n, float& x, float& y, std::span<float> xs, std::span<float> ys,
                         int from_main_view, int key, int mode, int colour, float pct) {
  add_point(n, x, y, xs, ys, snap_distance(from_main_view), key, mode, colour, pct, true);
}

// Key 1 is neither undo nor end, so the call goes straight to adding the point. Taking x and y by
// value keeps the caller's coordinates untouched.
void add_polyline_pnt_given(int& n, float x, float y, std::span<float> xs, std::span<float> ys,
                            int colour, float pct) {
  add_point(n, x, y, xs, ys, 0.0f, 1, 1, colour, pct);
}

namespace {

// The segment of the salient-pole variant from the last point (r1, phi1) to (x, y).
void add_arc_or_step_sp(int& n, float x, float y, std::span<float> xs, std::span<float> ys,
                        float snap, float pct, std::vector<int>& stack, int cap, float r1,
                        float phi1, float r2, float phi2) {
  PolylineInput& in = polyline_input();
  const float lx = xs[static_cast<std::size_t>(n - 1)], ly = ys[static_cast<std::size_t>(n - 1)];
  const float l = std::hypot(x - lx, y - ly);
  // From 3.0 to -3.0 the end becomes 3.283, a short step of 0.283 across the cut at pi. From -2.5
  // to -3.0 it also becomes 3.283, and the arc runs 5.783 the long way round.
  if ((phi1 < 0.0f && phi1 > phi2) || (phi1 > 0.0f && phi2 < 0.0f)) phi2 += kTwoPi;
  while (phi1 > kTwoPi) phi1 -= kTwoPi;
  while (phi2 > kTwoPi) phi2 -= kTwoPi;
  float dphi = phi2 - phi1;
  if (dphi > kTwoPi) dphi -= kTwoPi;
  if (dphi < -kTwoPi) dphi += kTwoPi;
  bool added = false;
  // The radii must agree within pct percent of their sum: with pct 1, radii 0.100 and 0.101 differ
  // by 0.001, below 0.00201, and give an arc.
  if (control().coord_system == kCoordPolar &&
      std::fabs(r2 - r1) < (r1 + r2) * pct * 0.01f && std::fabs(r2 * dphi) > snap * snap) {
    // k counts both ends. A step of 0.001 at radius 0.1 over 0.5 rad gives 50 + 2 = 52 points;
    // with no step it is 50 + 4 = 54.
    int k = in.poly_step > 0.0f ? nint(std::fabs(dphi) * r2 / in.poly_step) + 2
                                : std::min(nint(std::fabs(dphi) * 100.0f) + 4, 2000);
    // An arc that does not fit is coarsened to leave 100 places free: with cap 10000, n 9000 and k
    // 1500, k becomes 900. Near the end k drops below 2 and the arc is refused.
    if (k > cap - n) k = cap - 100 - n;
    if (k < 2) {
      write_mess(" Number of points too large !!");
      grf::g_flush();
      return;
    }
    if (cap - k <= 99) return;
    grf::g_move(lx, ly);
    for (int j = 2; j < k; ++j) {
      const float t = static_cast<float>(j - 1) / static_cast<float>(k - 1);
      float px, py;
      model::pol_to_cart(r1 + t * (r2 - r1), phi1 + t * dphi, px, py);
      append(n, xs, ys, px, py);
    }
    // The loop makes k - 2 inner points; the end is appended as given, so that interpolation
    // rounding cannot shift it.
    append(n, xs, ys, x, y);
    stack.push_back(k);
    added = true;
  } else if (l > snap) {
    append(n, xs, ys, x, y);
    stack.push_back(2);
    added = true;
  } else if (n > 1) {
    // Within the snap distance: the last point moves; the old segment is drawn over.
    xs[static_cast<std::size_t>(n - 1)] = x;
    // n stays the same, so nothing goes on the stack and the segment keeps its recorded count.
    ys[static_cast<std::size_t>(n - 1)] = y;
    model::draw_line_col(xs[static_cast<std::size_t>(n - 2)], ys[static_cast<std::size_t>(n - 2)],
                         x, y, grf::view().background_colour);
  }
  grf::g_flush();
  if (added) model::refresh_inset_view();
}

void add_point(int& n, float& x, float& y, std::span<float> xs, std::span<float> ys, float snap,
               int key, int mode, int colour, float pct, bool sp) {
  PolylineInput& in = polyline_input();
  std::vector<int>& stack = sp ? in.seg_stack_sp : in.seg_stack;
  const int cap = static_cast<int>(std::min({xs.size(), ys.size(),
                                             static_cast<std::size_t>(kPolylineCapacity)}));
  const int background = grf::view().background_colour;
  // The start marker takes colour 1 unless the background has it, so it stays visible.
  const int marker_colour = background == 1 ? 7 : 1;
  if (mode == 1 && key == kKeyEnd) return;

  if (key == kKeyUndo) {
    // With only the first point there is no segment to take back and it stays. Several points
    // without any recorded segment are dropped as a whole.
    if (n <= 1 || stack.empty()) {
      if (stack.empty() && n > 1) n = 0;
      grf::g_flush();
      return;
    }
    const int g = stack.back();
    stack.pop_back();
    if (g <= 1) {
      if (stack.empty()) n = 0;
    } else {
      // A segment of g points shares its first with the one before, so only g - 1 go: a count of
      // 52 removes 51. The n > 1 test protects the start point.
      for (int i = 0; i < g - 1 && n > 1; ++i) {
        --n;
        const float rx = xs[static_cast<std::size_t>(n)], ry = ys[static_cast<std::size_t>(n)];
        const int c = erase_colour(rx, ry);
        model::draw_line_col(rx, ry, xs[static_cast<std::size_t>(n - 1)], ys[static_cast<std::size_t>(n - 1)], c);
        if (n == 1) model::draw_symbol(xs[0], ys[0], c, 3);
      }
    }
    // Once no segment is left the start point goes too, and the next pick begins a new polyline.
    if (stack.empty() || n <= 1) n = 0;
    grf::g_flush();
    model::refresh_inset_view();
    return;
  }

  if (n < 0) {
    grf::g_flush();
    return;
  }
  int col = colour > 0 ? colour : grf::colour_var(grf::kColourInput);
  // Background 7 overrides even a colour passed by the caller, while 15 and 16 replace only the
  // default colour.
  if (background == 7 || ((background == 15 || background == 16) && colour <= 0)) col = 10;
  grf::g_color(col);
  if (n == 0) {
    grf::g_move(x, y);
    xs[0] = x;
    ys[0] = y;
    n = 1;
    // Counts left from an earlier polyline would make undo remove the wrong number of points from
    // this one.
    stack.clear();
    model::draw_symbol(x, y, marker_colour, 3);
    return;
  }
  // Closing replaces the located point by the first one and carries on as usual, so the closing
  // segment can itself become an arc or be subdivided.
  if (mode == 0 && key == kKeyEnd) {
    x = xs[0];
    y = ys[0];
  }
  // The polyline is (nearly) full: the point, or the arc or subdivision up to it, is refused.
  auto refuse_full = [] {
    write_mess(" Number of points too large !!");
    grf::g_flush();
  };
  if (n > cap - 2) return refuse_full();
  const float lx = xs[static_cast<std::size_t>(n - 1)], ly = ys[static_cast<std::size_t>(n - 1)];
  const float l = std::hypot(x - lx, y - ly);
  // The first point is never moved, hence n > 1. The salient-pole variant skips this because it
  // tests for an arc before it looks at the snap distance.
  if (!sp && l <= snap && n > 1) {
    xs[static_cast<std::size_t>(n - 1)] = x;
    ys[static_cast<std::size_t>(n - 1)] = y;
    return;
  }
  float r1, phi1, r2, phi2;
  model::cart_to_pol(lx, ly, r1, phi1);
  model::cart_to_pol(x, y, r2, phi2);
  // The variant leaves with the angles as cart_to_pol gave them, since its own turn rules depend
  // on their signs.
  if (sp) return add_arc_or_step_sp(n, x, y, xs, ys, snap, pct, stack, cap, r1, phi1, r2, phi2);
  phi1 = normal_angle(phi1);
  phi2 = normal_angle(phi2);
  // Radii 0.100 and 0.106 give 0.029, so an arc must stay below 12 degrees; 0.100 and 0.105 give
  // 0.024 and may go up to a full turn. Two zero radii count as 1, which avoids dividing by zero.
  const float rel = (r1 + r2) > 0.0f ? std::fabs(r2 - r1) / (r1 + r2) : 1.0f;
  const float limit = rel > 0.025f ? kTwelveDegrees : kTwoPi;
  float dphi = phi2 - phi1;
  bool added = false;
  if (control().coord_system == kCoordPolar &&
      std::fabs(r2 - r1) < (r1 + r2) * pct * 0.01f && std::fabs(r2 * dphi) > snap &&
      std::fabs(dphi) < limit) {
    // From 6.2 to 0.1 the difference of -6.1 becomes 0.183, the short way across zero. From 0.1 to
    // 6.2 it is 6.1, turned to -0.183 once a segment exists; as the first segment it keeps the
    // long way.
    if (dphi <= -kPi) dphi += kTwoPi;
    if (dphi > kTurnBack && !stack.empty()) dphi -= kTwoPi;
    // The spacing found on the first arc is kept in the program state and reused, so a later
    // change of the mesh does not alter it. While it is 0 it is looked up again.
    if (in.arc_step <= 0.0f) in.arc_step = arc_spacing_of_model();
    int k = in.arc_step > 0.0f ? nint(std::fabs(dphi) * r2 / in.arc_step) + 2
                               : static_cast<int>(std::fabs(dphi) * 100.0f) + 4;
    if (k > cap - n) k = cap - 100 - n;
    if (k < 2) return refuse_full();
    if (cap - k <= 99) return;
    grf::g_move(lx, ly);
    for (int j = 2; j < k; ++j) {
      const float t = static_cast<float>(j - 1) / static_cast<float>(k - 1);
      float px, py;
      model::pol_to_cart(r1 + t * (r2 - r1), phi1 + t * dphi, px, py);
      append(n, xs, ys, px, py);
    }
    append(n, xs, ys, x, y);
    stack.push_back(k);
    added = true;
  } else if (l > snap) {
    if (in.poly_step <= 0.0f) {
      append(n, xs, ys, x, y);
      stack.push_back(2);
    } else {
      // Rounding to whole pieces adjusts the spacing: 0.010 long with step 0.003 gives 4 points
      // and three pieces of 0.00333. A count above the capacity falls back to 2000.
      int k = std::max(nint(l / in.poly_step) + 1, 2);
      if (k > cap) k = 2000;
      if (k > cap - n) k = cap - 100 - n;
      if (k < 2) return refuse_full();
      if (cap - k <= 99) return;
      for (int j = 1; j <= k - 2; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(k - 1);
        append(n, xs, ys, lx + t * (x - lx), ly + t * (y - ly));
      }
      append(n, xs, ys, x, y);
      stack.push_back(k);
    }
    added = true;
  }
  grf::g_flush();
  if (added) model::refresh_inset_view();
}

}  // namespace

int input_polyline(std::span<float> xs, std::span<float> ys, int mode, int colour, float pct) {
  int n = 0, key = 0;
  for (;;) {
    float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
    int status = 1;
    model::locate_rph(-6, x, y, key, r, phi, status);
    const int from_main_view = status == model::kLocStatusInset ? 0 : 1;
    add_polyline_pnt(n, x, y, xs, ys, from_main_view, key, mode, colour, pct);
    // The end key is tested after the point has been handled, so that mode 0 has added its closing
    // segment before the count is returned.
    if (key == kKeyEnd) return n;
  }
}

}  // namespace quelm::ui
