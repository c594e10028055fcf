// Elements filled and outlined and the mesh are drawn; so are single lines, and the DXF
// capture of contour lines works. The routines not built yet keep their places in the callers
// and return at once.
#include "model/draw/model_drawing.h"

#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "base/numbers.h"
#include "base/control_state.h"
#include "base/text_helpers.h"
#include "grf/grf_primitives.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/field_plot_shapes.h"
#include "model/geometry/angle_turns.h"
#include "model/geometry/coord_helpers.h"
#include "model/geometry/plane_geometry.h"
#include "model/draw/sketch_lines.h"
#include "model/draw/winding_drawing.h"
#include "grf/view_state.h"

namespace quelm::model {

namespace {

constexpr float kNoShrink = 0.999f;

bool graphics_off() { return grf::view().graphics_on == 0; }

// The colour of element edges; draw_mesh copies it into the mesh colour word.
int ele_outline_colour() { return grf::view().ele_outline_colour; }
std::int32_t& mesh_colour_word() { return grf::colour_var(grf::kColourCtrlWord); }

// The node polygon of an element in the co-system `coord` (2 radius and angle, else cartesian).
void element_polygon(int coord, int key, EleCoords& x, EleCoords& y, int& n) {
  n = 0;
  get_ele_polygon(key, x, y, n);
  if (coord != kCoordPolar) return;
  const auto count = static_cast<std::size_t>(n);
  for (std::size_t i = 0; i < count; ++i) cart_to_pol(x[i], y[i], x[i], y[i]);
  if (grf::view().draw_param.shrink > kNoShrink && n > 0)
    unwrap_angles(std::span<float>(y.data(), count));
}

// Reads the element (by key only when it exists); its key, or 0 or below when there is none.
int read_element(int access, int key, EleFields& f) {
  if (access == kByKey && !db().ele_table.in_use(key)) return 0;
  int k = key;
  read_ele_sign(access, k, f);
  return k;
}

// The edges of the element's shrunk polygon from its last point round; in the polar co-system
// an edge between nodes on one radius follows the arc, unless its chord passes near the origin.
void outline_element(int key) {
  EleCoords x{}, y{};
  int n = 0;
  get_ele_polygon(key, x, y, n);
  if (n <= 2) return;
  const bool polar = control().coord_system == kCoordPolar;
  const float tol = grf::view().draw_param.arc_tolerance;
  auto last = static_cast<std::size_t>(n - 1);
  // Each node's radius serves both edges at the node.
  EleCoords r{};
  if (polar) {
    for (std::size_t i = 0; i <= last; ++i) r[i] = std::hypot(x[i], y[i]);
  }
  grf::g_move(x[last], y[last]);
  for (std::size_t i = 0, p = last; i < static_cast<std::size_t>(n); p = i++) {
    int mode = kCoordCartesian;
    if (polar && std::fabs(r[p] - r[i]) < tol * (r[p] + r[i]) &&
        !chord_near_centre(x[p], y[p], x[i], y[i])) {
      mode = kCoordPolar;
    }
    draw_to_arc(mode, x[i], y[i]);
  }
}

}  // namespace

void ele_polygon(int key, EleCoords& x, EleCoords& y, int& n) {
  if (graphics_off()) return;
  element_polygon(control().coord_system, key, x, y, n);
}

void draw_ele_fill_se(int access, int element_key) {
  if (graphics_off()) return;
  EleFields f;
  const int key = read_element(access, element_key, f);
  if (key <= 0 || f.sekey < 1 || !db().se_table.in_use(f.sekey)) return;
  int se = f.sekey;
  SeFields s;
  read_se(kByKey, se, s);
  grf::g_polygattr(0, 1, grf::fill_colour(s.col), grf::fill_pattern(s.col));
  grf::g_color(ele_outline_colour());
  const int coord = control().coord_system;
  EleCoords x{}, y{};
  int n = 0;
  element_polygon(coord, key, x, y, n);
  fill_polygon_arcs(coord, x.data(), y.data(), n);
  grf::g_flush();
}

void draw_ele_fill(int access, int key, int colour, int style) {
  if (graphics_off() || colour < 1) return;
  grf::g_polygattr(style == 0 ? 0 : 1, 1, grf::fill_colour(colour), grf::fill_pattern(colour));
  grf::g_color(ele_outline_colour());
  EleFields f;
  const int k = read_element(access, key, f);
  if (k > 0 && f.sekey > 0) {
    // Element fills are never bent: the polygon is taken cartesian whatever the co-system.
    EleCoords x{}, y{};
    int n = 0;
    element_polygon(kCoordCartesian, k, x, y, n);
    fill_polygon_arcs(kCoordCartesian, x.data(), y.data(), n);
  }
  grf::g_flush();
}

void draw_ele_outline(int access, int element_key, int colour) {
  grf::g_color(colour);
  if (graphics_off()) return;
  EleFields f;
  const int key = read_element(access, element_key, f);
  if (key > 0) outline_element(key);
  grf::g_flush();
}

namespace path_drawing {
namespace {

constexpr int kPolarCoords = 2;  // the coordinate mode of radius and angle

void to_cartesian(int coord, float c1, float c2, float& x, float& y) {
  x = c1;
  y = c2;
  if (coord == kPolarCoords) pol_to_cart(c1, c2, x, y);
}

}  // namespace
}  // namespace path_drawing

void draw_pnt_mark(int coord, float c1, float c2) {
  if (grf::view().graphics_on == 0) return;
  float x = 0.0f, y = 0.0f;
  path_drawing::to_cartesian(coord, c1, c2, x, y);
  grf::g_move(x, y);
}

void draw_path_arc(int coord, float c1, float c2) {
  if (grf::view().graphics_on == 0) return;
  if (coord != path_drawing::kPolarCoords) {
    grf::g_draw(c1, c2);
    return;
  }
  // Every element step of a force or voltage path is drawn here: arc_points gives at most
  // kArcMostPoints points, so a small fixed buffer serves (not two cleared work arrays of
  // kArcWorkPoints for each step).
  std::array<float, kArcMostPoints> xs{}, ys{};
  grf::g_get_position(xs[0], ys[0]);
  pol_to_cart(c1, c2, xs[1], ys[1]);
  const int n = arc_points(kArcWorkPoints, xs, ys);
  for (int i = 1; i < n; ++i) grf::g_draw(xs[static_cast<std::size_t>(i)], ys[static_cast<std::size_t>(i)]);
}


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

void draw_mesh() {
  mesh_colour_word() = ele_outline_colour();
  if (graphics_off()) return;
  grf::g_color(ele_outline_colour());
  int key = 0;
  EleFields f;
  read_ele_sign(kFirstRecord, key, f);
  while (key > 0) {
    if (f.sekey > 0) {
      outline_element(key);
      grf::g_flush();
    }
    read_ele_sign(kNextRecord, key, f);
  }
}

void draw_se_magn(int se, float curd, int colour) { draw_se_current_mark(se, curd, colour); }


}  // namespace quelm::model
