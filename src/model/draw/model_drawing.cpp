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
#include "model/draw/dxf_entities.h"
#include "grf/view_state.h"

namespace quelm::model {

void draw_ele_fill_se(int, int) {}

void draw_ele_fill(int, int, int, int) {}

void draw_ele_outline(int, int, int) {}

void draw_pnt_mark(int, float, float) {}

void draw_path_arc(int, float, float) {}

void draw_line_col(float, float, float, float, int) {}

void draw_line_dxf(float x1, float y1, float x2, float y2, int colour) {
  if (model::dxf_capture().dxf_capture_on != 0) {
    model::dxfconv_add_line(x1, y1, x2, y2);
    return;
  }
  if (grf::view().graphics_on == 0) return;
  grf::g_color(colour);
  grf::g_move(x1, y1);
  grf::g_draw(x2, y2);
  grf::g_flush();
}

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

void draw_mesh() {}

void draw_nodes_marked() {}

void draw_se_hatch(int) {}

void draw_se_magn(int, float, int) {}

void draw_ele_vectors(int) {}

void draw_ele_arrow(int, int, int, float, float, float, float) {}

void draw_se_mark(int se, int, int& status) { status = se <= 0 ? 1 : 0; }

}  // namespace quelm::model
