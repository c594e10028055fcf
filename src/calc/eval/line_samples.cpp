#include "calc/eval/line_samples.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "base/control_state.h"
#include "base/numbers.h"
#include "calc/eval/path_eval_points.h"
#include "calc/fe/coord_scope.h"
#include "calc/fe/element_flux.h"

namespace quelm::calc {

int eval_line_plot(std::span<const float> xs, std::span<const float> ys, int polar,
                   LineEval& out, int capacity) {
  out = LineEval{};
  const int n = static_cast<int>(std::min(xs.size(), ys.size()));
  if (n < 2 || capacity < 1) return 0;
  std::vector<std::array<float, 2>> points, local;
  std::vector<std::int32_t> keys;
  int count = 0;
  trace_path_values(xs, ys, n, points, local, keys, count);
  count = std::min({count, capacity, static_cast<int>(points.size())});
  double along = 0.0, turned = 0.0;
  for (int i = 0; i < count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const float px = points[at][0], py = points[at][1];
    float bx = 0.0f, by = 0.0f;
    {
      const CoordSystemScope cartesian(kCoordCartesian);
      ele_bxy_at(keys[at], local[at][0], local[at][1], bx, by);
    }
    if (i > 0) {
      const float qx = points[at - 1][0], qy = points[at - 1][1];
      along += std::hypot(px - qx, py - qy);
      double d = std::atan2(py, px) - std::atan2(qy, qx);
      if (d > kPiDouble) d -= kTwoPiDouble;
      if (d < -kPiDouble) d += kTwoPiDouble;
      turned += d;
    }
    // The normal: radial in a polar evaluation, else across the line to its left.
    double nx = 0.0, ny = 0.0;
    const double r = std::hypot(px, py);
    if (polar != 0) {
      if (r > 0.0) {
        nx = px / r;
        ny = py / r;
      }
    } else if (count >= 2) {
      const auto a = static_cast<std::size_t>(std::min(i, count - 2)), b = a + 1;
      const double dx = points[b][0] - points[a][0], dy = points[b][1] - points[a][1];
      const double len = std::hypot(dx, dy);
      if (len > 0.0) {
        nx = -dy / len;
        ny = dx / len;
      }
    }
    const double b_n = bx * nx + by * ny, b_t = by * nx - bx * ny;
    out.x.push_back(static_cast<float>(polar != 0 ? turned * kRadToDeg : along));
    out.fn.push_back(static_cast<float>((b_n * b_n - b_t * b_t) / (2.0 * kMu0)));
    out.ft.push_back(static_cast<float>(b_n * b_t / kMu0));
    out.radius.push_back(static_cast<float>(1000.0 * r));
    out.bn.push_back(static_cast<float>(b_n));
    out.bt.push_back(static_cast<float>(b_t));
    out.along.push_back(static_cast<float>(along));
    out.bx.push_back(bx);
    out.by.push_back(by);
  }
  return static_cast<int>(out.x.size());
}

}  // namespace quelm::calc
