/*
 * Integrates |nu1| (B - M) along a path inside one element with the trapezoidal rule, in two ways.
 * One runs in the element's local coordinates from edge to centre to edge and works in the model's
 * own components; the other follows given cartesian points and leaves finding the field there to
 * PieceField. Both carry the flux density at the end of a step over to the next, and give the sum
 * without 1/mu0.
 */
#include "calc/eval/mag_voltage_ele.h"

#include <algorithm>
#include <cmath>

#include "calc/eval/path_piece_field.h"

#include "calc/fe/coord_scope.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/element_interp.h"
#include "calc/fe/element_nodes.h"
#include "calc/eval/element_path_points.h"
#include "calc/fe/field_constants.h"
#include "grf/grf_primitives.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/mesh/element_geometry.h"
#include "model/draw/model_drawing.h"
#include "grf/view_state.h"

namespace quelm::calc {

void mag_voltage_ele(int key, int k_in, int k_out, int steps, float& volt) {
  volt = 0.0f;
  if (k_in == 0 || k_out == 0 || key <= 0 || steps < 1 || !model::db().ele_table.in_use(key)) {
    return;
  }
  CoordSystemScope scope;
  EleData e;
  gather_required_element(key, e);
  const int type = e.type;
  const float nu = std::fabs(e.nu1);
  float m1 = e.m1, m2 = e.m2;
  if (e.curve < 0) m1 = m2 = 0.0f;
  const float len = e.len;

  EleNodeData& d = e.nodes;
  to_model_coords(d);
  auto& x = d.x;
  auto& y = d.y;
  const auto& a = d.vp;
  const int n = d.n;
  int coord = control().coord_system;
  if (coord == kCoordPolar) {
    int touches = 0;
    ele_near_origin(x.data(), y.data(), n, touches);
    if (touches != 0) {
      for (int i = 0; i < n; ++i) model::pol_to_cart(x[i], y[i], x[i], y[i]);
      coord = kCoordCartesian;
      // The nodes are x-y from here on, so the local copy, which picks the integrand and the
      // drawing, and the shared setting change together.
      control().coord_system = coord;
    } else if (std::fabs(m1) > 0.001f || std::fabs(m2) > 0.001f) {
      model::get_ele_radial_dir(key, 0, m1, m2);
    } else {
      m1 = m2 = 0.0f;
    }
  }

  float cs, ct, es, et, xs, xt;
  path_centre_local(type, cs, ct);
  edge_local_point(type, k_in, es, et);
  edge_local_point(type, k_out, xs, xt);
  grf::g_color(grf::colour_var(grf::kColourPaths));
  float px, py;
  local_to_model(type, x.data(), y.data(), es, et, px, py);
  model::draw_pnt_mark(coord, px, py);

  double sum = 0.0;
  auto leg = [&](float s0, float t0, float s1, float t1) {
    const int ns = steps;
    float so = s0, to = t0, qx, qy;
    local_to_model(type, x.data(), y.data(), so, to, qx, qy);
    // The start is evaluated once and each step hands on its end, so a leg of 4 steps takes 5
    // evaluations, not 8.
    float bo1, bo2;
    ele_induc_disp(n, x.data(), y.data(), a.data(), type, key, so, to, bo1, bo2, len);
    for (int j = 1; j <= ns; ++j) {
      const float f = static_cast<float>(j) / static_cast<float>(ns);
      // The last step takes s1 itself, as s0 + (s1 - s0) can differ from it by rounding and the
      // second leg starts exactly at the centre.
      const float sn = j == ns ? s1 : s0 + f * (s1 - s0);
      const float tn = j == ns ? t1 : t0 + f * (t1 - t0);
      float rx, ry, bn1, bn2;
      local_to_model(type, x.data(), y.data(), sn, tn, rx, ry);
      ele_induc_disp(n, x.data(), y.data(), a.data(), type, key, sn, tn, bn1, bn2, len);
      const double b1 = 0.5 * (static_cast<double>(bo1) + bn1);
      const double b2 = 0.5 * (static_cast<double>(bo2) + bn2);
      if (coord == kCoordPolar) {
        // The arc length needs the mean radius: from r = 1.0 to 1.2 over 0.1 rad it is 1.1 * 0.1 =
        // 0.11.
        const double rm = 0.5 * (static_cast<double>(qx) + rx);
        sum += nu * ((b1 - m1) * (rx - qx) + (b2 - m2) * rm * (ry - qy));
      } else {
        sum += nu * ((b1 - m1) * (rx - qx) + (b2 - m2) * (ry - qy));
      }
      model::draw_path_arc(coord, rx, ry);
      qx = rx;
      qy = ry;
      bo1 = bn1;
      bo2 = bn2;
    }
  };
  leg(es, et, cs, ct);
  leg(cs, ct, xs, xt);
  volt = static_cast<float>(sum);
}

double mag_voltage_piece(int key, std::span<const std::array<double, 2>> points, int steps,
                         bool draw) {
  PieceField field;
  if (steps < 1 || points.size() < 2 || !field.load(key)) return 0.0;
  const EleData& e = field.element();
  const double nu = std::fabs(e.nu1);
  const double m1 = e.curve < 0 ? 0.0 : e.m1, m2 = e.curve < 0 ? 0.0 : e.m2;
  if (draw) {
    grf::g_color(grf::colour_var(grf::kColourPaths));
    model::draw_pnt_mark(kCoordCartesian, static_cast<float>(points[0][0]),
                         static_cast<float>(points[0][1]));
  }
  double sum = 0.0, b0[2], b1[2], im[2];
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const double x0 = points[i][0], y0 = points[i][1];
    const double dx = (points[i + 1][0] - x0) / steps, dy = (points[i + 1][1] - y0) / steps;
    // Repeated points add no length and are neither evaluated nor drawn.
    if (dx == 0.0 && dy == 0.0) continue;
    field.at(x0, y0, b0, im);
    for (int j = 1; j <= steps; ++j) {
      const double qx = j == steps ? points[i + 1][0] : x0 + j * dx;
      const double qy = j == steps ? points[i + 1][1] : y0 + j * dy;
      field.at(qx, qy, b1, im);
      // With nu = 1, M = 0 and Bx rising from 1.0 to 1.2 over dx = 0.01, dy = 0, the step adds 1.1
      // * 0.01 = 0.011.
      sum += nu * ((0.5 * (b0[0] + b1[0]) - m1) * dx + (0.5 * (b0[1] + b1[1]) - m2) * dy);
      b0[0] = b1[0];
      b0[1] = b1[1];
    }
    if (draw) {
      model::draw_path_arc(kCoordCartesian, static_cast<float>(points[i + 1][0]),
                           static_cast<float>(points[i + 1][1]));
    }
  }
  return sum;
}

}  // namespace quelm::calc
