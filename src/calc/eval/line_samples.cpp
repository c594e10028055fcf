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

namespace line_samples {

// The position along the polyline (its arc length from the first point) of the point of the
// polyline nearest to (x, y).
double position_along(std::span<const float> xs, std::span<const float> ys, int n, double x,
                      double y) {
  double best = -1.0, at = 0.0, start = 0.0;
  for (int k = 1; k < n; ++k) {
    const auto u = static_cast<std::size_t>(k);
    const double ax = xs[u - 1], ay = ys[u - 1], dx = xs[u] - ax, dy = ys[u] - ay;
    const double length = std::hypot(dx, dy);
    double t = length > 0.0 ? ((x - ax) * dx + (y - ay) * dy) / (length * length) : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double d = std::hypot(ax + t * dx - x, ay + t * dy - y);
    if (best < 0.0 || d < best) {
      best = d;
      at = start + t * length;
    }
    start += length;
  }
  return at;
}

}  // namespace line_samples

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
  double turned = 0.0;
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
    // The position on the line itself: the traced points do not all lie on it (an entry or
    // exit moved onto an edge), and summed distances between them overstate its length.
    const double along = line_samples::position_along(xs, ys, n, px, py);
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
