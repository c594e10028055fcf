/*
 * Builds, deletes, merges and checks the lines of the geometry model. New lines, whether picked,
 * given by length and angle or cut from an arc, all end in store_chord, which hands them to the
 * chain store one chord at a time. The deleting and checking functions work on a copy of the line
 * table taken by all_lines. They share the control state, the zoom window and the angle of the
 * last line with the rest of the program.
 */
#include "ui/geometry_menu_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "grf/grf_primitives.h"
#include "grf/grf_zoom.h"
#include "grf/view_state.h"
#include "model/chains/chain_room_undo.h"
#include "model/cad/geometry_edit_state.h"
#include "model/chains/ndchn_delete.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_store.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_access.h"
#include "model/db/db_points_lines.h"
#include "model/db/element_selection.h"
#include "model/db/point_search.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/sketch_lines.h"
#include "model/draw/geometry_lines.h"
#include "model/draw/picture_management.h"
#include "model/draw/winding_drawing.h"
#include "model/geometry/coord_helpers.h"
#include "model/geometry/polygon_tests.h"
#include "model/geometry/tension_spline.h"
#include "store/modelfile/param_file.h"
#include "ui/geometry_pick.h"

namespace quelm::ui {

namespace geometry_menu_lines_detail {

constexpr int kOpenColour = 1;
constexpr int kOpenSymbol = 3;

// A negative link marks a line that may be an arc about the origin; the point's key is the
// absolute value.
struct LineRec {
  int key, a, b;  // signed point links
};

// Reads the whole line table into a copy, so that callers can delete lines inside their loops
// without a sequential read still running. A failed read ends the list early with what was read so
// far.
std::vector<LineRec> all_lines() {
  std::vector<LineRec> out;
  const int count = model::get_numln();
  for (int i = 0; i < count; ++i) {
    LineRec l{};
    if (!model::read_lin_sign(i == 0 ? model::kFirstRecord : model::kNextRecord, l.key, l.a, l.b))
      break;
    out.push_back(l);
  }
  return out;
}

std::array<float, 2> point_xy(int key) {
  std::array<float, 2> p{};
  int k = std::abs(key);
  model::read_pnt(model::kByKey, k, p[0], p[1]);
  return p;
}

// The lines whose two ends lie inside the polygon and whose segment crosses no edge.
std::vector<int> lines_inside(std::span<const float> x, std::span<const float> y) {
  std::vector<int> keys;
  for (const LineRec& l : all_lines()) {
    const auto p = point_xy(l.a), q = point_xy(l.b);
    const float lx[2] = {p[0], q[0]}, ly[2] = {p[1], q[1]};
    if (model::pnt_list_in_region(x, y, lx, ly) == 0) keys.push_back(l.key);
  }
  return keys;
}

// Stores one two-point line. The store mode is shared state, so it is set to 0 before each call
// whatever value an earlier user left there.
void store_chord(float xa, float ya, float xb, float yb, int arc, int pick_mode, int& status) {
  std::vector<float> xs{xa, xb}, ys{ya, yb};
  model::ndchn_state().store_mode = 0;
  model::store_ndchn_geom_whole(xs, ys, 2, arc, pick_mode, status);
}

}  // namespace geometry_menu_lines_detail

void add_geom_line(float& x1, float& y1, float x2, float y2, int pick_mode, float& r1, float r2,
                   float& phi1, float phi2, int& status) {
  using namespace geometry_menu_lines_detail;  // NOLINT(google-build-using-namespace)
  status = 0;
  // The two points marked as the locator marks its picks: in the pick-marker colour, through
  // the colour table of the model drawing.
  const int pick_colour = grf::fill_colour(grf::view().locator_colour);
  model::draw_symbol(x1, y1, pick_colour, 1);
  model::draw_symbol(x2, y2, pick_colour, 1);
  grf::g_flush();
  float p = 0, w = 0, h = 0;
  model::get_pick_tolerance(p, w, h);
  // The distance is measured in units of the pick window, so its width and height scale the two
  // directions separately. With w = h = 2 and p = 0.1, points 0.06 apart give d = 0.03: below the
  // limit 0.035 and refused, but above the limit 0.0035 of pick mode 0 and accepted.
  const float d = std::sqrt(((x1 - x2) / w) * ((x1 - x2) / w) + ((y1 - y2) / h) * ((y1 - y2) / h));
  const float limit = pick_mode == 0 ? 0.35f * 0.1f * p : 0.35f * p;
  if (d <= limit) {
    status = kGeomPointsTooClose;
    write_mess_row("Distance between points less Pick-distance");
    return;
  }
  int arc = 0;
  const int system = control().coord_system;
  if (system == kCoordPolar) {
    // A radius and angle that are both zero count as not given and are worked out from x and y.
    if (r1 == 0.0f && phi1 == 0.0f) model::cart_to_pol(x1, y1, r1, phi1);
    if (r2 == 0.0f && phi2 == 0.0f) model::cart_to_pol(x2, y2, r2, phi2);
    // Only ends on nearly the same radius can form an arc about the origin. With a tolerance of
    // 0.01, radii 100 and 103 give 4.06 > 3 and the question is asked; 100 and 105 give 4.1 < 5
    // and the line is straight.
    if (2.0f * grf::view().draw_param.arc_tolerance * (r1 + r2) > std::fabs(r1 - r2)) {
      int answer = kAnswerYes;
      model::message_n(" Geometry line on a Circle ?", kChoiceNoYes, answer);
      if (answer == kAnswerYes) arc = 1;
    }
  } else if (system == kCoordRz) {
    // An r-z model has no negative radius, so both ends are moved onto the axis. The distance test
    // above has already been made with the positions as picked.
    x1 = std::max(x1, 0.0f);
    x2 = std::max(x2, 0.0f);
  }
  store_chord(x1, y1, x2, y2, arc, pick_mode, status);
  x1 = x2;
  y1 = y2;
  r1 = r2;
  phi1 = phi2;
}

void add_geom_line_dir(float angle, float length, float& x1, float& y1, int angle_mode,
                       int& status) {
  model::GeometryEditState& g = model::geometry_edit();
  float a = angle * kPi / 180.0f;
  // Except in mode 3 the angle is a turn from the previous line: 60 after a line at 30 degrees
  // gives a line at 90 degrees. The sum is kept in radians for the next call.
  if (angle_mode != 3) a += g.last_line_angle;
  g.last_line_angle = a;
  // The length is in mm and the coordinates are in metres, hence the factor 0.001.
  const float x2 = x1 + 0.001f * length * std::cos(a);
  const float y2 = y1 + 0.001f * length * std::sin(a);
  ControlState& c = control();
  const int system = c.coord_system;
  // The system is switched to Cartesian for this one call, so that add_geom_line neither asks the
  // circle question nor moves points onto the axis; the saved value must be put back straight
  // after.
  c.coord_system = kCoordCartesian;
  float r1 = 0, phi1 = 0;
  add_geom_line(x1, y1, x2, y2, -1, r1, 0.0f, phi1, 0.0f, status);
  c.coord_system = system;
  x1 = x2;
  y1 = y2;
}

void add_geom_arc(float xc, float yc, float radius, float a1, float a2, int n) {
  using namespace geometry_menu_lines_detail;  // NOLINT(google-build-using-namespace)
  // One turn at most is added or taken off, so an angle further than that outside 0 to 2 pi stays
  // outside.
  if (a1 < 0.0f) a1 += kTwoPi;
  else if (a1 > kTwoPi) a1 -= kTwoPi;
  if (a2 < 0.0f) a2 += kTwoPi;
  else if (a2 > kTwoPi) a2 -= kTwoPi;
  if (a2 < a1) {
    a2 += kTwoPi;
    if (a2 > kTwoPi) a2 -= kTwoPi;
  }
  // Three points are the minimum, which gives two chords.
  const int m = std::max(n, 3);
  std::vector<float> xs(static_cast<std::size_t>(m)), ys(static_cast<std::size_t>(m));
  model::arc_point_list(m, xc, yc, radius, a1, a2, xs, ys);
  const grf::Window& zw = grf::grf_state().zoom_window;
  const float diag = std::hypot(zw[1] - zw[0], zw[3] - zw[2]);
  // A centre closer to the origin than 2 % of the zoom window's diagonal counts as the origin, and
  // its chords are stored as arc lines. With a diagonal of 0.5 that is a distance below 0.01, so
  // the answer depends on the current zoom.
  auto near_origin = [&] { return std::hypot(xc, yc) < 0.02f * diag ? 1 : 0; };
  const bool rz = control().coord_system == kCoordRz;
  int arc = near_origin();
  float px = xs[0], py = ys[0];
  // A point left of the axis is moved onto it. It then no longer lies on the circle, so the chord
  // is stored as a straight line.
  if (rz && px <= 0.0f) {
    px = 0.0f;
    arc = 0;
  }
  int snap = 0;
  snap_point(px, py, snap, -1);
  for (std::size_t k = 1; k < xs.size(); ++k) {
    float qx = xs[k], qy = ys[k];
    if (rz && qx <= 0.0f) {
      qx = 0.0f;
      arc = 0;
    }
    // Each end is snapped before it is stored and then becomes the start of the next chord, so
    // neighbouring chords share exactly the same position.
    snap_point(qx, qy, snap, -1);
    int status = 0;
    store_chord(px, py, qx, qy, arc, -1, status);
    arc = near_origin();
    px = qx;
    py = qy;
  }
}

void del_geom_lines_area(int n, std::span<const float> x, std::span<const float> y) {
  using namespace geometry_menu_lines_detail;  // NOLINT(google-build-using-namespace)
  if (n < 3) return;
  // Both spans must hold at least n values.
  const auto count = static_cast<std::size_t>(n);
  for (int key : lines_inside(x.first(count), y.first(count))) model::del_geom_line(key);
  grf::g_flush();
}

void del_geom_lines_at_pnt(int point_key) {
  using namespace geometry_menu_lines_detail;  // NOLINT(google-build-using-namespace)
  for (const LineRec& l : all_lines())
    if (std::abs(l.a) == point_key || std::abs(l.b) == point_key) model::del_geom_line(l.key);
  grf::g_flush();
}

void del_dupl_geom_lines(int k) {
  using namespace geometry_menu_lines_detail;  // NOLINT(google-build-using-namespace)
  int ra = 0, rb = 0;
  bool have = false;
  for (const LineRec& l : all_lines()) {
    const int a = std::abs(l.a), b = std::abs(l.b);
    if (!have) {
      if (a == k || b == k) {
        ra = a;
        rb = b;
        have = true;
      }
      continue;
    }
    if ((a == ra && b == rb) || (a == rb && b == ra)) model::del_lin(l.key);
  }
}

void merge_geom_pnts_area(int n, std::span<const float> x, std::span<const float> y) {
  using namespace geometry_menu_lines_detail;  // NOLINT(google-build-using-namespace)
  if (n >= 3) {
    const auto count = static_cast<std::size_t>(n);
    const auto px = x.first(count), py = y.first(count);
    // These lines must go before the points are merged, otherwise both their ends would become the
    // same point.
    for (int key : lines_inside(px, py)) model::del_geom_line(key);
    int survivor = 0;
    std::vector<int> listed;
    float sx = 0, sy = 0;
    std::vector<std::int32_t> keys;
    model::get_pnt_nod_keys(1, keys);
    for (int key : keys) {
      const auto p = point_xy(key);
      // The test returns 0 for a point inside, so any other answer skips the point.
      if (model::pnt_in_poly(px, py, p[0], p[1]) != 0) continue;
      sx += p[0];
      sy += p[1];
      if (survivor == 0) survivor = key;
      else listed.push_back(key);
    }
    if (!listed.empty()) {
      for (int key : listed) model::merge_pnt(key, survivor);
      // The sums include the survivor, hence the added 1: points at x = 1, 2 and 6 leave the
      // survivor at x = 3.
      const float m = static_cast<float>(listed.size() + 1);
      float ox = 0, oy = 0;
      int k = survivor;
      model::read_pnt(model::kByKey, k, ox, oy);
      model::rewr_pnt(survivor, sx / m, sy / m);
      // Two merged points may both have been joined to the same neighbour; after the merge those
      // lines have equal ends.
      del_dupl_geom_lines(survivor);
      model::redraw_pictures();
      model::redraw_points();
    }
  }
  // The picked polygon drawn over in the background colour.
  const int background = grf::view().background_colour;
  // This part also runs for fewer than three vertices, so the count is limited by both spans and a
  // negative n becomes 0.
  const auto count = std::min({static_cast<std::size_t>(std::max(n, 0)), x.size(), y.size()});
  for (std::size_t i = 0; i < count; ++i) {
    model::draw_symbol(x[i], y[i], background, 1);
    model::mark_overview(x[i], y[i]);
    if (i + 1 < count) model::draw_line_dxf(x[i], y[i], x[i + 1], y[i + 1], background);
  }
}

void chk_open_geom_lines(int& open) {
  using namespace geometry_menu_lines_detail;  // NOLINT(google-build-using-namespace)
  open = 0;
  const std::vector<LineRec> lines = all_lines();
  std::vector<int> uses;
  // Gives the use counter of a point and enlarges the table when the key lies beyond it. The
  // reference holds only until the next enlargement, so values are copied when two are needed.
  auto count = [&](int key) -> int& {
    const auto k = static_cast<std::size_t>(std::abs(key));
    if (uses.size() <= k) uses.resize(k + 1, 0);
    return uses[k];
  };
  for (const LineRec& l : lines) {
    ++count(l.a);
    ++count(l.b);
  }
  // Exactly 1 means an open end; 0 only stands for a key that no line uses.
  const bool any = std::find(uses.begin(), uses.end(), 1) != uses.end();
  if (any) {
    open = 1;
    grf::Window old{};
    model::chk_ndchn_extent(old);
    grf::push_zoom_window(grf::grf_state().zoom_window, 1, 1);
    for (const LineRec& l : lines) {
      const int ca = count(l.a), cb = count(l.b);
      if (ca >= 2 && cb >= 2) continue;
      const auto p = point_xy(l.a), q = point_xy(l.b);
      if (ca < 2) model::draw_symbol(p[0], p[1], kOpenColour, kOpenSymbol);
      if (cb < 2) model::draw_symbol(q[0], q[1], kOpenColour, kOpenSymbol);
      model::draw_line_dxf(p[0], p[1], q[0], q[1], kOpenColour);
    }
    grf::g_flush();
    write_mess("RED LINES ARE OPEN ENDED !!DELETE, MODIFY OR CLOSE THEM");
  }
  store::save_par();
}

}  // namespace quelm::ui
