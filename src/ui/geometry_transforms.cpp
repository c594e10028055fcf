/*
 * Transforms the stored geometry points, or copies the lines, that lie inside a polygon.
 * Translation, rotation and mirroring each build a 2 by 3 matrix and pass it to geom_transf_apply;
 * scaling works on the points directly, because in polar coordinates it is not a linear map of x
 * and y. Every operation first saves the work buffer, and geom_transf_undo restores it, so there
 * is one undo step, shared by all of them.
 */
#include "ui/geometry_transforms.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "grf/grf_primitives.h"
#include "model/chains/chain_room_undo.h"
#include "model/cad/geometry_edit_state.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_store.h"
#include "model/db/db_access.h"
#include "model/db/db_points_lines.h"
#include "model/db/db_room.h"
#include "model/draw/geometry_lines.h"
#include "model/draw/picture_management.h"
#include "model/geometry/coord_helpers.h"
#include "model/geometry/polygon_tests.h"
#include "store/buffers/work_buffer_tmp.h"

namespace quelm::ui {

namespace geometry_transforms_detail {

constexpr int kMergeMode = 3;

bool degenerate(int region_n) { return region_n < 3; }

// Limits n to between 0 and the size of the span, so a vertex count larger than the array cannot
// read past its end.
std::span<const float> first(std::span<const float> s, int n) {
  return s.first(std::min(s.size(), static_cast<std::size_t>(std::max(n, 0))));
}

void map(const GeomTransfMatrix& m, float& x, float& y) {
  // The new x waits in nx because the line for y still needs the old x.
  const float nx = m[0] * x + m[1] * y + m[2];
  y = m[3] * x + m[4] * y + m[5];
  x = nx;
}

void redraw() {
  model::redraw_pictures();
  model::redraw_points();
  grf::g_flush();
}

void save_undo(int& undo) {
  store::save_wrkbuf_tmp();
  undo = 1;
  model::geometry_edit().geomt_undo = 1;
}

}  // namespace geometry_transforms_detail

void geom_transf_matrix(std::array<float, 2> p1, std::array<float, 2> p2, float dx, float dy,
                        float angle, float cx, float cy, GeomTransfMatrix& m, int mode) {
  if (mode == kGeomRotate) {
    const float c = std::cos(angle), s = std::sin(angle);
    // Turns about the origin and shifts so that the centre stays fixed. A quarter turn about (1,
    // 0) has c = 0 and s = 1, so the shifts are 1 and -1, and (2, 0) goes to (1, 1).
    m = {c, -s, cx - cx * c + cy * s, s, c, cy - cx * s - cy * c};
  } else if (mode == kGeomMirror) {
    float d2 = 0;
    std::array<float, 2> f{};
    // f is the foot of the perpendicular from the origin, a point on the axis that fixes the shift
    // part of the matrix.
    dist_pnt_line(p1, p2, {0.0f, 0.0f}, d2, f);
    const float ex = p2[0] - p1[0], ey = p2[1] - p1[1];
    // A horizontal axis needs no trigonometry: y becomes 2 * f[1] - y exactly. Two equal axis
    // points also come here, since ey is 0.
    if (ey == 0.0f) {
      m = {1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 2.0f * f[1]};
    } else {
      const float alpha = model::atan2_safe(ey, ex);
      const float c = std::cos(2.0f * alpha), s = std::sin(2.0f * alpha);
      // A reflection doubles the axis angle. For the vertical axis x = 1, f is (1, 0), c is -1 and
      // s is 0, so x' = 2 - x and y stays: (3, 5) goes to (-1, 5).
      m = {c, s, f[0] - f[0] * c - f[1] * s, s, -c, f[1] - f[0] * s + f[1] * c};
    }
  } else {
    // Millimetres to the metres of the coordinates: a dx of 25 shifts by 0.025.
    m = {1.0f, 0.0f, dx * 0.001f, 0.0f, 1.0f, dy * 0.001f};
  }
}

void geom_transf_apply(int region_n, int move_copy, std::span<const float> region_x,
                       std::span<const float> region_y, const GeomTransfMatrix& m) {
  using namespace geometry_transforms_detail;  // NOLINT(google-build-using-namespace)
  if (degenerate(region_n)) return;
  const auto rx = first(region_x, region_n), ry = first(region_y, region_n);
  if (move_copy == kGeomMove) {
    const int count = model::get_numpt();
    if (count == 0) return;
    // The selection is complete before the first point is rewritten, so the region test sees only
    // positions from before the move.
    std::vector<int> inside;
    for (int i = 0; i < count; ++i) {
      int key = 0;
      float x = 0, y = 0;
      if (!model::read_pnt(i == 0 ? model::kFirstRecord : model::kNextRecord, key, x, y)) break;
      if (model::pnt_in_poly(rx, ry, x, y) == 0) inside.push_back(key);
    }
    for (int key : inside) {
      float x = 0, y = 0;
      int k = key;
      model::read_pnt(model::kByKey, k, x, y);
      map(m, x, y);
      // Lines refer to their points by key, so they follow without being touched; a line with just
      // one end inside the region is stretched.
      model::rewr_pnt(key, x, y);
    }
  } else {
    struct Copy {
      float x1, y1, x2, y2;
      int arc;
    };
    // The lines are gathered with their coordinates before any copy is stored, so a copy that
    // lands inside the region is not copied again.
    std::vector<Copy> copies;
    const int count = model::get_numln();
    for (int i = 0; i < count; ++i) {
      int key = 0, a = 0, b = 0;
      if (!model::read_lin_sign(i == 0 ? model::kFirstRecord : model::kNextRecord, key, a, b))
        break;
      Copy c{};
      // The sign of a point key only marks an arc; the record is read by the absolute value. Keys
      // -12 and 7 read points 12 and 7 and set arc to 1.
      int ka = std::abs(a), kb = std::abs(b);
      model::read_pnt(model::kByKey, ka, c.x1, c.y1);
      model::read_pnt(model::kByKey, kb, c.x2, c.y2);
      const float lx[2] = {c.x1, c.x2}, ly[2] = {c.y1, c.y2};
      if (model::pnt_list_in_region(rx, ry, lx, ly) != 0) continue;
      c.arc = a < 0 || b < 0 ? 1 : 0;
      copies.push_back(c);
    }
    // A copy that cannot fit the point or line table is refused before its first line, so a
    // large region never ends the program half copied.
    const int wanted = static_cast<int>(copies.size());
    // Two new points per line is the most the copies themselves can need, as if no ends were
    // shared: 10 lines ask for room for 10 lines and 20 points.
    std::string message;
    if (model::db_room(model::NUMLN, wanted, message) != 0 ||
        model::db_room(model::NUMPT, 2 * wanted, message) != 0) {
      write_mess(message);
      return;
    }
    // The lines split where the copies cross them may still run a table full: the copy is
    // then taken back whole and the table named.
    model::ChainRoomUndo undo;
    for (Copy& c : copies) {
      map(m, c.x1, c.y1);
      map(m, c.x2, c.y2);
      std::vector<float> xs{c.x1, c.x2}, ys{c.y1, c.y2};
      model::ndchn_state().store_mode = 0;
      int status = 0;
      model::store_ndchn_geom(xs, ys, 2, c.arc, kMergeMode, status);
    }
    undo.put_back_said();
  }
  redraw();
}

void geom_translate(int move_copy, int source, int region_n, std::array<float, 2> p1,
                    std::array<float, 2> p2, float& dx, float& dy, std::span<const float> region_x,
                    std::span<const float> region_y, int& undo) {
  using namespace geometry_transforms_detail;  // NOLINT(google-build-using-namespace)
  // Two picks replace the typed vector: from (0.010, 0) to (0.035, 0) dx becomes 25. The caller
  // sees this even if the region then turns out too small.
  if (source == 2) {
    dx = (p2[0] - p1[0]) * 1000.0f;
    dy = (p2[1] - p1[1]) * 1000.0f;
  }
  if (!(std::fabs(dx) > 1e-20f || std::fabs(dy) > 1e-20f) || degenerate(region_n)) return;
  save_undo(undo);
  GeomTransfMatrix m{};
  geom_transf_matrix(p1, p2, dx, dy, 0.0f, 0.0f, 0.0f, m, kGeomTranslate);
  geom_transf_apply(region_n, move_copy, region_x, region_y, m);
}

void geom_rotate(int move_copy, int region_n, std::array<float, 2> centre, float angle,
                 std::span<const float> region_x, std::span<const float> region_y, int& undo) {
  using namespace geometry_transforms_detail;  // NOLINT(google-build-using-namespace)
  // Tested before save_undo, because saving for a turn that changes nothing would overwrite the
  // copy that can still take back the previous operation.
  if (degenerate(region_n)) return;
  save_undo(undo);
  GeomTransfMatrix m{};
  geom_transf_matrix(centre, centre, 0.0f, 0.0f, angle, centre[0], centre[1], m, kGeomRotate);
  geom_transf_apply(region_n, move_copy, region_x, region_y, m);
}

void geom_mirror(int move_copy, int region_n, std::array<float, 2> p1, std::array<float, 2> p2,
                 std::span<const float> region_x, std::span<const float> region_y, int& undo) {
  using namespace geometry_transforms_detail;  // NOLINT(google-build-using-namespace)
  if (degenerate(region_n)) return;
  save_undo(undo);
  GeomTransfMatrix m{};
  geom_transf_matrix(p1, p2, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, m, kGeomMirror);
  geom_transf_apply(region_n, move_copy, region_x, region_y, m);
}

void geom_scale(int region_n, std::span<const float> region_x, std::span<const float> region_y,
                float sx, float sy, int& undo) {
  using namespace geometry_transforms_detail;  // NOLINT(google-build-using-namespace)
  if (degenerate(region_n)) return;
  save_undo(undo);
  const auto rx = first(region_x, region_n), ry = first(region_y, region_n);
  const bool polar = control().coord_system == kCoordPolar;
  const int count = model::get_numpt();
  for (int i = 0; i < count; ++i) {
    int key = 0;
    float x = 0, y = 0;
    if (!model::read_pnt(i == 0 ? model::kFirstRecord : model::kNextRecord, key, x, y)) break;
    if (model::pnt_in_poly(rx, ry, x, y) != 0) continue;
    // In polar coordinates the factors act on radius and angle: radius 2 with sx 1.5 becomes 3,
    // and sy 1 leaves the direction alone. Otherwise (2, 3) with factors 2 and 0.5 becomes (4,
    // 1.5).
    if (polar) {
      float r = 0, phi = 0;
      model::cart_to_pol(x, y, r, phi);
      model::pol_to_cart(r * sx, phi * sy, x, y);
    } else {
      x *= sx;
      y *= sy;
    }
    model::rewr_pnt(key, x, y);
  }
  model::redraw_pictures();
  model::redraw_points();
}

void geom_transf_undo(int redraw, int& undo) {
  if (undo == 0) return;
  store::rest_wrkbuf_tmp();
  // Clearing the flag makes a second call do nothing until another operation has saved a new copy.
  undo = 0;
  model::geometry_edit().geomt_undo = 0;
  if (redraw == 2) {
    model::redraw_pictures();
    model::redraw_points();
  }
}

void geomt_settings(int mode, int& move_copy, int& transl_source, int& angle_source,
                    int& centre_source, float& dx, float& dy, float& angle, float& sx, float& sy) {
  model::GeomtState& g = model::geometry_edit().geomt;
  if (mode == 1) {
    move_copy = g.move_copy;
    transl_source = g.transl_source;
    angle_source = g.angle_source;
    centre_source = g.centre_source;
    dx = g.dx;
    dy = g.dy;
    angle = g.angle;
    sx = g.sx;
    sy = g.sy;
  } else {
    // The values are assigned by position, so this list has to keep the member order of
    // GeomtState; two neighbouring floats exchanged there would still compile and swap the
    // settings.
    g = {move_copy, transl_source, angle_source, centre_source, dx, dy, angle, sx, sy};
  }
}

}  // namespace quelm::ui
