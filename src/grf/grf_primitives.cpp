/*
 * Turns drawing and attribute calls into screen output and, for an open segment, into records,
 * with GrfState holding the pen, window, colour and view between calls. Line and polygon points
 * are clipped in window coordinates, then projected, then handed to the device. With no segment
 * open the same calls just draw, which lets a redraw replay a segment without recording it again.
 * The locator runs the other way, from a logged pick or the device back to the caller.
 */
#include "grf/grf_primitives.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "base/messages.h"
#include "base/text_helpers.h"
#include "grf/gd_device.h"
#include "grf/grf_clip.h"
#include "grf/grf_directory.h"
#include "grf/grf_records.h"
#include "grf/grf_state.h"
#include "grf/view_hooks.h"
#include "io/units/fortran_io.h"

namespace quelm::grf {

namespace {

// The tag takes 8 columns, the two reals with their gaps 34 and the key 4, so a record fills 46
// columns and is padded to 50.
constexpr std::size_t kLocatorRecordLength = 50;
constexpr std::string_view kLocatorTag = "GLOCAT: ";

// The unit of the open segment, or 0 when nothing is recorded.
int recording() {
  // 0 stands for no unit, so a caller can fetch and test it in one `if`.
  const GrfState& g = grf_state();
  return g.segment_open ? g.seg_unit : 0;
}

// The point as drawn: projected while the projection is on.
Point shown(float x, float y) {
  // These calls carry no height, so z is 0. x and y are copies, and the caller's point stays
  // unprojected.
  if (grf_state().projection) g_project_3d(x, y, 0.0f);
  return {x, y};
}

bool has_extent(const Window& w) {
  // A reversed axis passes, as 10..0 still has an extent; 5..5 does not, nor does a difference
  // that is infinite or not a number. This guards the division in g_window_to_norm.
  return std::isfinite(w[1] - w[0]) && std::isfinite(w[3] - w[2]) && w[1] != w[0] && w[3] != w[2];
}

// A polygon of n points through the work arrays, clipped when `clip` and the clipping switch
// are on.
void fill(const float* x, const float* y, int n, bool clip) {
  GrfState& g = grf_state();
  if (n > kMaxPolygonPoints) {
    g_lib_error(kErrMaxEdges);
    n = kMaxPolygonPoints;
  }
  if (n < 3) return;
  // Clipping and projection work on these copies, so the caller's arrays stay as they are.
  std::copy(x, x + n, g.work_x.begin());
  std::copy(y, y + n, g.work_y.begin());
  // The pen goes to the first point in window coordinates, before clipping and projection.
  g.pen_x = x[0];
  g.pen_y = y[0];
  int nothing_visible = 0;
  if (clip && g.clipping) clip_polygon(kPolygonCapacity, g.work_x, g.work_y, n, nothing_visible);
  if (nothing_visible == 0) {
    if (g.projection)
      for (int i = 0; i < n; ++i) g_project_3d(g.work_x[static_cast<std::size_t>(i)], g.work_y[static_cast<std::size_t>(i)], 0.0f);
    gd_fill_polygon(n, g.work_x.data(), g.work_y.data());
  }
  if (int unit = recording()) g_write_polygone(unit, n, g.work_x.data(), g.work_y.data(), kDevSegment);
}

}  // namespace

void set_kernel_window(const Window& window) {
  GrfState& g = grf_state();
  g.window = window;
  // The window is kept as given for g_get_window, while the conversions stay on the last one they
  // can divide by.
  if (has_extent(window)) g.mapping = window;
}

void g_window(float xmin, float xmax, float ymin, float ymax) {
  GrfState& g = grf_state();
  set_kernel_window({xmin, xmax, ymin, ymax});
  // The device gets the usable mapping and the segment the values asked for. After 0..10 on both
  // axes, a window 5..5 by 0..10 leaves the device at 0..10 but is recorded as 5..5.
  gd_set_window(g.mapping[0], g.mapping[1], g.mapping[2], g.mapping[3]);
  if (int unit = recording()) g_write_window(unit, xmin, xmax, ymin, ymax, kDevSegment);
}

void g_viewport(float xmin, float xmax, float ymin, float ymax) {
  grf_state().viewport = {xmin, xmax, ymin, ymax};
  gd_set_viewport(xmin, xmax, ymin, ymax);
  if (int unit = recording()) g_write_viewport(unit, xmin, xmax, ymin, ymax, kDevSegment);
}

void g_color(int index) {
  GrfState& g = grf_state();
  // The mapped colour is kept and shown, but the index is recorded unmapped, because g_drwseg maps
  // it at replay; recording the mapped one would send it through the tables twice.
  g.colour = g.segment_open ? map_color(index) : index;
  gd_color(g.colour);
  if (int unit = recording()) g_write_color(unit, index, kDevSegment);
}

void g_lwidth(int width) {
  gd_line_width(width);
  if (int unit = recording()) g_write_lwidth(unit, width, kDevSegment);
}

void g_marker_symbol(int symbol) {
  gd_marker_symbol(symbol);
  if (int unit = recording()) g_write_marker_symbol(unit, symbol, kDevSegment);
}

void g_background_color(int index) {
  gd_background(index);
  if (int unit = recording()) g_write_background_color(unit, index, kDevSegment);
}

void g_textattr(float width, float height, int hjust, int vjust) {
  GrfState& g = grf_state();
  g.text_width = width;
  g.text_height = height;
  g.hjust = hjust;
  g.vjust = vjust;
  gd_text_attributes(width, height, hjust, vjust);
  if (int unit = recording()) g_write_textattr(unit, width, height, hjust, vjust, kDevSegment);
}

void g_polygattr(int edge, int interior, int colour, int fourth) {
  // The fourth value is recorded but not passed to the device. As in g_color, the colour is
  // recorded unmapped.
  gd_polygon_attributes(edge, interior, grf_state().segment_open ? map_color(colour) : colour);
  if (int unit = recording()) g_write_polygattr(unit, edge, interior, colour, fourth, kDevSegment);
}

void g_clipp(bool on) {
  // The device is not told: clipping is done by the kernel before it draws.
  grf_state().clipping = on;
  if (int unit = recording()) g_write_clipp(unit, on, kDevSegment);
}

void g_flush() {
  if (int unit = recording()) g_write_flush(unit, kDevSegment);
}

void g_move(float x, float y) {
  GrfState& g = grf_state();
  const Point p = shown(x, y);
  // The pen keeps the unprojected point, since the next g_draw clips the line from there in window
  // coordinates.
  g.pen_x = x;
  g.pen_y = y;
  gd_move(p[0], p[1]);
  if (int unit = recording()) g_write_xy(unit, kKindMove, p[0], p[1], kDevSegment);
}

void g_draw(float x, float y) {
  GrfState& g = grf_state();
  // The start of the line has to be saved before the pen moves to its end.
  const Point from{g.pen_x, g.pen_y};
  g.pen_x = x;
  g.pen_y = y;
  const Point p = shown(x, y);
  if (!g.clipping) {
    gd_draw(p[0], p[1]);
  } else {
    Point c1, c2;
    const int code = clip_line(from, {x, y}, c1, c2);
    // The cut ends are still window coordinates and are projected only now, after clipping.
    c1 = shown(c1[0], c1[1]);
    c2 = shown(c2[0], c2[1]);
    switch (code) {
      case kClipInside:
        gd_draw(p[0], p[1]);
        break;
      case kClipBoth:
        gd_move(c1[0], c1[1]);
        gd_draw(c2[0], c2[1]);
        // Nothing is drawn out here, but the device pen must stand at the true end point for the
        // next line. With the window 0..10, a line from x = -5 to 15 is drawn from 0 to 10 and the
        // pen then goes to 15.
        gd_move(p[0], p[1]);
        break;
      case kClipEnd:
        // The start is visible and the device pen already stands there, so no move comes first.
        gd_draw(c2[0], c2[1]);
        gd_move(p[0], p[1]);
        break;
      case kClipStart:
        gd_move(c1[0], c1[1]);
        gd_draw(c2[0], c2[1]);
        break;
      default:
        gd_move(p[0], p[1]);
        break;
    }
  }
  if (int unit = recording()) g_write_xy(unit, kKindDraw, p[0], p[1], kDevSegment);
}

void g_draw_noclip(float x, float y) {
  GrfState& g = grf_state();
  g.pen_x = x;
  g.pen_y = y;
  const Point p = shown(x, y);
  gd_draw(p[0], p[1]);
  if (int unit = recording()) g_write_xy(unit, kKindDraw, p[0], p[1], kDevSegment);
}

void g_marker(float x, float y) {
  GrfState& g = grf_state();
  // Recorded ahead of the early return, so a marker hidden now can still appear in a replay under
  // another window. The pen moves to it as well.
  if (int unit = recording()) g_write_xy(unit, kKindMarker, x, y, kDevSegment);
  g.pen_x = x;
  g.pen_y = y;
  if (g.clipping && point_outside_window(x, y) != 0) return;
  const Point p = shown(x, y);
  gd_marker(p[0], p[1]);
}

void g_text(float x, float y, std::string_view text) {
  if (text.empty()) return;
  // A text of blanks alone has trimmed length 0, and the minimum of 1 keeps one blank of it.
  const auto length = static_cast<std::size_t>(std::max(trim_len(text), 1));
  const std::string_view t = text.substr(0, std::min<std::size_t>(length, kTextCapacity));
  if (int unit = recording()) {
    // The position must come before the text, in the order g_read_primitive takes them back.
    g_write_xy(unit, kKindText, x, y, kDevSegment);
    g_write_text(unit, t, kDevSegment);
  }
  GrfState& g = grf_state();
  g.pen_x = x;
  g.pen_y = y;
  const Point p = shown(x, y);
  gd_move(p[0], p[1]);
  gd_text(t);
}

float g_text_width(std::string_view text) {
  if (text.empty()) return 0.0f;
  // The same cut as in g_text, so the width belongs to the characters that are really shown.
  const auto length = static_cast<std::size_t>(std::max(trim_len(text), 1));
  return gd_text_width(text.substr(0, std::min<std::size_t>(length, kTextCapacity)));
}

void g_fill_polygone(const float* x, const float* y, int n) { fill(x, y, n, true); }
void g_fill_polygone_noclip(const float* x, const float* y, int n) { fill(x, y, n, false); }

void g_get_window(float& xmin, float& xmax, float& ymin, float& ymax) {
  // tuple_cat turns the array into a tuple, which the tied references can be assigned from.
  std::tie(xmin, xmax, ymin, ymax) = std::tuple_cat(grf_state().window);
}

void g_get_viewport(float& xmin, float& xmax, float& ymin, float& ymax) {
  std::tie(xmin, xmax, ymin, ymax) = std::tuple_cat(grf_state().viewport);
}

void g_get_position(float& x, float& y) {
  x = grf_state().pen_x;
  y = grf_state().pen_y;
}

void g_get_color(int& index) { index = grf_state().colour; }

// x = (xn + 1) (xmax - xmin) / 2 + xmin, likewise y, over the last window with an extent.
void g_norm_to_window(float xn, float yn, float& x, float& y) {
  const Window& w = grf_state().mapping;
  // -1 gives the lower edge, 0 the middle and 1 the upper edge: over 10..30, 0.5 gives 1.5 * 0.5 *
  // 20 + 10 = 25.
  x = static_cast<float>((xn + 1.0) * 0.5 * (w[1] - w[0]) + w[0]);
  y = static_cast<float>((yn + 1.0) * 0.5 * (w[3] - w[2]) + w[2]);
}

// xn = (x - xmin) 2 / (xmax - xmin) - 1, likewise y, over the last window with an extent.
void g_window_to_norm(float x, float y, float& xn, float& yn) {
  const Window& w = grf_state().mapping;
  // The inverse of g_norm_to_window: 25 over 10..30 gives 15 * 2 / 20 - 1 = 0.5. The extent is not
  // tested here; set_kernel_window admits no mapping without one.
  xn = static_cast<float>((x - w[0]) * 2.0 / (w[1] - w[0]) - 1.0);
  yn = static_cast<float>((y - w[2]) * 2.0 / (w[3] - w[2]) - 1.0);
}

void g_clear_screen() { gd_clear(); }

void g_nop() {}

void g_3d_projection(bool on, int mode) {
  GrfState& g = grf_state();
  g.projection = on;
  // The mode is used when g_set_3d_view stores the reference point, so it must be set before the
  // view; changing it later leaves that point as it is.
  g.mode2 = mode == 2;
}

void g_set_3d_view(float phi, float theta, float x0, float y0, float z0) {
  GrfState& g = grf_state();
  g.phi = phi;
  g.theta = theta;
  // Angles are in radians. Their sines and cosines are kept so that projecting a point needs no
  // trigonometry.
  g.cos_phi = std::cos(phi);
  g.sin_phi = std::sin(phi);
  g.cos_theta = std::cos(theta);
  g.sin_theta = std::sin(theta);
  g.eye = {x0, y0, g.mode2 ? 0.0f : z0};
}

void g_project_3d(float& x, float& y, float z) {
  const GrfState& g = grf_state();
  // The differences are taken before x is overwritten, as both results need them. With the
  // reference point at the origin, phi 0 and theta pi/2, the point (3, 4, 0) goes to (4, -3).
  const double dx = x - g.eye[0], dy = y - g.eye[1], dz = z - g.eye[2];
  x = static_cast<float>(dy * g.cos_phi - dx * g.sin_phi + g.eye[0]);
  y = static_cast<float>(-(dx * g.cos_phi + dy * g.sin_phi) * g.sin_theta + dz * g.cos_theta + g.eye[1]);
}

void g_get_locator_position(float& x, float& y, int& key) {
  GrfState& g = grf_state();
  std::string logged;
  if (view_hooks().logged_locator(logged)) {
    float lx = 0.0f, ly = 0.0f;
    int lkey = 0;
    const std::string values = logged.size() > kLocatorTag.size() ? logged.substr(kLocatorTag.size()) : "";
    // Read into locals, so a conversion error leaves the caller's values alone and the pick is
    // taken from the device instead.
    if (io::read_string_list(values, lx, ly, lkey) == 0) {
      x = lx;
      y = ly;
      key = lkey;
      // A logged pick is neither rotated nor logged again: the log was written after the rotation.
      return;
    }
    write_mess_local("GLOCAT: Input conversion error.");
  }
  gd_get_locator(x, y, key);
  if (g.locator_rotation) {
    // Both results need the old x and y, hence the two temporaries. With cosine 0 and sine 1, (3,
    // 4) becomes (4, -3).
    const float rx = x * g.locator_cos + y * g.locator_sin;
    const float ry = y * g.locator_cos - x * g.locator_sin;
    x = rx;
    y = ry;
  }
  const std::string record = io::fmt_string("(A,2(G15.7,2X),I4)", kLocatorTag, x, y, key);
  view_hooks().log_locator(blank_pad(record, kLocatorRecordLength));
}

void g_locator_rotation(bool on) { grf_state().locator_rotation = on; }

void g_set_locator_mode(int mode) { grf_state().locator_mode = mode; }

}  // namespace quelm::grf
