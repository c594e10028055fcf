#include "model/draw/geometry_lines.h"

#include <cmath>

#include "base/control_state.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/db/db_points_lines.h"
#include "model/draw/draw_primitives.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::model {

namespace {

constexpr int kDrawStraight = 0;
constexpr int kDrawArc = kCoordPolar;  // the arc mode of draw_to_arc

// One geometry line between its signed point links (both non-zero). A negative link marks a
// possible arc: it is one when the radii of the ends count as equal.
void draw_geometry_line(int link1, int link2) {
  int key1 = link1, key2 = link2;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!read_pnt(kByKey, key1, x1, y1) || !read_pnt(kByKey, key2, x2, y2)) return;
  int mode = kDrawStraight;
  if (link1 < 0 || link2 < 0) {
    float r1 = 0, phi1 = 0, r2 = 0, phi2 = 0;
    cart_to_pol(x1, y1, r1, phi1);
    cart_to_pol(x2, y2, r2, phi2);
    if ((r1 + r2) * grf::view().draw_param.arc_tolerance > std::fabs(r1 - r2)) mode = kDrawArc;
  }
  grf::g_move(x1, y1);
  draw_to_arc(mode, x2, y2);
}

}  // namespace

void draw_geometry_lines(int colour, const InterruptFlag& interrupt) {
  grf::colour_var(grf::kColourGeometry) = colour;
  if (grf::view().graphics_on == 0) return;
  grf::g_color(colour);
  const int count = get_numln();
  if (interrupt.set != nullptr) interrupt.set(0);
  for (int i = 1; i <= count; ++i) {
    grf::g_marker_symbol(grf::kMarkerDot);
    int key = 0, link1 = 0, link2 = 0;
    // A miss of the cursor means that there is no further line.
    if (!read_lin_sign(i == 1 ? kFirstRecord : kNextRecord, key, link1, link2)) break;
    if (link1 != 0 && link2 != 0) draw_geometry_line(link1, link2);
    if (interrupt.get != nullptr && interrupt.get() != 0) break;
  }
  grf::g_flush();
}

void draw_points(int colour) {
  if (grf::view().graphics_on == 0) return;
  grf::colour_var(grf::kColourGeometry) = colour;
  grf::g_color(colour);
  grf::g_marker_symbol(grf::kMarkerDot);
  const int count = get_numpt();
  for (int i = 0; i < count; ++i) {
    int key = 0;
    float x = 0, y = 0;
    if (!read_pnt(i == 0 ? kFirstRecord : kNextRecord, key, x, y)) break;
    grf::g_marker(x, y);
  }
  grf::g_flush();
}

void redraw_points() {
  if (grf::view().graphics_on == 0) return;
  // The lines' drawing keeps its colour in the points' word: the points colour is taken first.
  const int points = grf::colour_var(grf::kColourGeometry);
  draw_geometry_lines(grf::colour_var(grf::kColourNcGeometry));
  draw_points(points);
}

}  // namespace quelm::model
