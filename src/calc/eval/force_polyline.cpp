#include "calc/eval/force_polyline.h"

#include <algorithm>
#include <cmath>

#include "base/control_state.h"
#include "calc/fe/field_constants.h"
#include "calc/eval/path_trace.h"
#include "calc/fe/romberg.h"
#include "grf/grf_primitives.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::calc {

void sum_force_elements(float xc, float yc, std::span<const std::int32_t> elements,
                        std::span<const std::array<std::int32_t, 2>> edges, PathForce& out,
                        int& status, const PathEnds* ends) {
  out = PathForce{};
  float c[2] = {xc, yc};
  if (control().coord_system == kCoordPolar) model::cart_to_pol(xc, yc, c[0], c[1]);
  const bool ac = control().problem_type == kProblemMagnetodynamic;
  double sum[6] = {};  // fx, fy, t and the pulsating fx, fy, t
  const std::size_t count = std::min(elements.size(), edges.size());
  for (std::size_t e = 0; e < count; ++e) {
    // The first and the last element of an open path hold its end points: the path begins and
    // ends there, not on the sides through which the trace enters and leaves them.
    const float* p_in = ends != nullptr && e == 0 ? ends->start.data() : nullptr;
    const float* p_out = ends != nullptr && e + 1 == count ? ends->end.data() : nullptr;
    if ((edges[e][0] == -1 && p_in == nullptr) || (edges[e][1] == -1 && p_out == nullptr))
      continue;
    RombergColumn<10> col[6];
    for (int k = 0; k <= 9; ++k) {
      double f[2] = {0.0, 0.0}, f2[2] = {0.0, 0.0}, t = 0.0, t2 = 0.0;
      calc_force_path_mst_ends(elements[e], edges[e][0], edges[e][1], p_in, p_out, 1 << k, c, f,
                               f2, t, t2, 1, status);
      const double v[6] = {f[0], f[1], t, f2[0], f2[1], t2};
      for (int q = 0; q < 6; ++q) col[q].add(k, v[q]);
      if (k == 0) continue;
      double err = std::max(std::fabs(col[0].correction()), std::fabs(col[1].correction()));
      double mag = std::hypot(col[0].best(), col[1].best());
      if (ac) {
        err = std::max({err, std::fabs(col[3].correction()), std::fabs(col[4].correction())});
        mag = std::max(mag, std::hypot(col[3].best(), col[4].best()));
      }
      if (mag > 1e-10) err /= mag;
      if (err <= 1e-6) break;
    }
    for (int q = 0; q < 6; ++q) sum[q] += col[q].best();
  }
  auto scaled = [](double v) { return static_cast<float>(v) * kNu0; };
  float fx = scaled(sum[0]), fy = scaled(sum[1]), t = scaled(sum[2]);
  if (ac) {
    fx *= 0.5f;
    fy *= 0.5f;
    t *= 0.5f;
    const float px = 0.5f * scaled(sum[3]), py = 0.5f * scaled(sum[4]), pt = 0.5f * scaled(sum[5]);
    std::array<float, 2> plus{fx + px, fy + py}, minus{fx - px, fy - py};
    const float mp = std::hypot(plus[0], plus[1]), mm = std::hypot(minus[0], minus[1]);
    if (mp >= mm) {
      out.force_max = plus;
      out.magnitude_max = mp;
      out.force_min = minus;
      out.magnitude_min = mm;
    } else {
      out.force_max = minus;
      out.magnitude_max = mm;
      out.force_min = plus;
      out.magnitude_min = mp;
    }
    out.torque_max = std::max(t + pt, t - pt);
    out.torque_min = std::min(t + pt, t - pt);
  }
  out.force = {fx, fy};
  out.magnitude = std::hypot(fx, fy);
  out.torque = t;
  grf::g_flush();
}

void sum_force_polyline(float xc, float yc, std::span<const float> x, std::span<const float> y,
                        PathForce& out, std::vector<std::int32_t>& elements,
                        std::vector<std::array<std::int32_t, 2>>& edges, int& status) {
  elements.clear();
  edges.clear();
  int air = 0;
  trace_polyline_mesh(air, x, y, edges, elements);
  const std::size_t n = std::min(x.size(), y.size());
  const bool closed = n > 2 && x[0] == x[n - 1] && y[0] == y[n - 1];
  join_path_at_nodes(elements, edges, closed);
  if (closed || n < 2) {
    sum_force_elements(xc, yc, elements, edges, out, status);
    return;
  }
  const PathEnds ends{{x[0], y[0]}, {x[n - 1], y[n - 1]}};
  sum_force_elements(xc, yc, elements, edges, out, status, &ends);
}

}  // namespace quelm::calc
