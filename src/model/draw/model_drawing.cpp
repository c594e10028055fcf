// The model drawing is not built yet: most routines keep their places in the callers and
// return at once. Markers, single lines and text labels are drawn, and the DXF capture of
// contour lines works.
#include "model/draw/model_drawing.h"

#include <array>
#include <cmath>

#include "base/numbers.h"
#include "base/control_state.h"
#include "base/text_helpers.h"
#include "grf/grf_primitives.h"
#include "model/geometry/coord_helpers.h"
#include "model/geometry/plane_geometry.h"
#include "model/draw/sketch_lines.h"
#include "grf/view_state.h"

namespace quelm::model {

void draw_symbol(float x, float y, int colour, int symbol) {
  if (grf::view().graphics_on == 0) return;
  grf::g_color(colour);
  grf::g_marker_symbol(symbol);
  grf::g_marker(x, y);
  grf::g_flush();
}

void draw_ele_fill_se(int, int) {}

void draw_ele_fill(int, int, int, int) {}

void draw_ele_outline(int, int, int) {}
void draw_marker_cosys(float, float, int, int, int) {}

void draw_pnt_mark(int, float, float) {}

void draw_path_arc(int, float, float) {}

void draw_to_arc(float, float) {}

void draw_ndchn_ends(int, int, int) {}

void draw_arc_polar(float r1, float phi1, float r2, float phi2, int n, float phi0, int colour) {
  if (grf::view().graphics_on == 0) return;
  std::array<float, kArcPolarMaxPoints> xs{}, ys{};
  int m = arc_polar_points(r1, phi1, r2, phi2, n, phi0, xs, ys);
  for (int i = 1; i < m; ++i) {
    auto u = static_cast<std::size_t>(i);
    model::draw_line_col(xs[u - 1], ys[u - 1], xs[u], ys[u], colour);
  }
  grf::g_flush();
}

void draw_node(int, int, int) {}

void draw_lin(int, int, int) {}

void draw_pnt_marker(int, int, int) {}

void mark_overview(float, float) {}

void refresh_inset_view() {
  grf::ViewState& v = grf::view();
  if (v.inset_open == 0) return;
  v.inset_open = 0;
}

void draw_mesh() {}

void draw_coord_axes(int, int, int) {}

void draw_nodes_marked() {}

void draw_se_hatch(int) {}

void draw_se_magn(int, float, int) {}

void draw_ele_vectors(int) {}

void draw_ele_arrow(int, int, int, float, float, float, float) {}

void redraw_pictures_plain() {}

void fill_polygon_arcs(int, const float*, const float*, int) {}

void draw_se_mark(int se, int, int& status) { status = se <= 0 ? 1 : 0; }

void draw_text_at(float x, float y, std::string_view text, float size, int colour) {
  if (grf::view().graphics_on == 0) return;
  constexpr float kSizeDivisor = 60.0f;
  constexpr std::size_t kShortLabel = 3;
  constexpr float kLowerQuadrant = 4.712389f;  // 3 pi / 2
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  grf::g_get_window(xmin, xmax, ymin, ymax);
  const float height = (ymax - ymin) * size / kSizeDivisor;
  grf::g_textattr((xmax - xmin) * size / kSizeDivisor, height, 1, 2);
  grf::g_color(colour == 7 && grf::view().background_colour == 7 ? 8 : colour);
  const std::string_view label = trimmed(text);
  if (label.empty()) return;
  const float e = size / kSizeDivisor;  // an offset in normalised units
  float xn = 0, yn = 0;
  if (label.size() > kShortLabel) {
    grf::g_window_to_norm(x, y, xn, yn);
    yn -= e;
  } else {
    if (control().coord_system == kCoordPolar) {
      float r = 0, phi = 0;
      cart_to_pol(x, y, r, phi);
      if (phi < 0.0f) phi += kTwoPi;
      r -= (label.size() > 1 && phi > kLowerQuadrant ? 1.5f : 1.2f) * height;
      grf::g_window_to_norm(r * std::cos(phi), r * std::sin(phi), xn, yn);
    } else {
      grf::g_window_to_norm(x, y, xn, yn);
      yn -= 2.5f * e;
    }
    xn -= 0.55f * e;
    yn -= 0.45f * e;
  }
  grf::g_norm_to_window(xn, yn, x, y);
  grf::g_text(x, y, label);
  grf::g_flush();
}

}  // namespace quelm::model
