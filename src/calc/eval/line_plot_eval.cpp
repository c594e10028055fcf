/*
 * Samples the flux density where a polyline runs through the mesh. The tracer gives each point's
 * model coordinates, its element key and its position within that element; the field comes from
 * the last two, the distance from projecting the first back onto the polyline. The output vectors
 * grow together, so index j means the same point in all of them.
 */
#include "calc/eval/line_plot_eval.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "calc/eval/ele_field_at_point.h"
#include "calc/eval/path_eval_points.h"

namespace quelm::calc {

namespace line_plot_eval {

// The position along the polyline (its arc length from the first point) of the point of the
// polyline nearest to (x, y).
double position_along(std::span<const float> xs, std::span<const float> ys, int n, double x,
                      double y) {
  double best = -1.0, at = 0.0, start = 0.0;
  for (int k = 1; k < n; ++k) {
    const auto u = static_cast<std::size_t>(k);
    const double ax = xs[u - 1], ay = ys[u - 1], dx = xs[u] - ax, dy = ys[u] - ay;
    const double length = std::hypot(dx, dy);
    // The foot of the perpendicular, later clamped to the segment; a segment without length uses
    // its start point. For the path (0,0), (3,0), (3,4) and the point (4,1), the second segment
    // wins with t = 0.25, giving the position 3 + 0.25 * 4 = 4.
    double t = length > 0.0 ? ((x - ax) * dx + (y - ay) * dy) / (length * length) : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double d = std::hypot(ax + t * dx - x, ay + t * dy - y);
    // The strict comparison keeps the earlier of two equally near positions.
    if (best < 0.0 || d < best) {
      best = d;
      at = start + t * length;
    }
    start += length;
  }
  return at;
}

}  // namespace line_plot_eval

void eval_line_plot(int n, std::span<const float> xs, std::span<const float> ys,
                    std::vector<float>& distance, std::array<std::vector<float>, 5>& results,
                    int& count, int polar) {
  (void)polar;  // the element field comes in the model's components
  count = 0;
  distance.clear();
  for (auto& r : results) r.clear();
  std::vector<std::array<float, 2>> at, local;
  std::vector<std::int32_t> keys;
  int points = 0;
  trace_path_values(xs, ys, n, at, local, keys, points);
  for (int j = 0; j < points; ++j) {
    const auto u = static_cast<std::size_t>(j);
    float b_re[2] = {0.0f, 0.0f}, b_im[2] = {0.0f, 0.0f};
    ele_field_at_point(keys[u], local[u][0], local[u][1], b_re, b_im);
    distance.push_back(
        static_cast<float>(line_plot_eval::position_along(xs, ys, n, at[u][0], at[u][1])));
    results[0].push_back(std::hypot(b_re[0], b_re[1]));
    results[1].push_back(0.0f);
    results[2].push_back(0.0f);
    results[3].push_back(b_re[0]);
    results[4].push_back(b_re[1]);
  }
  count = points;
}

}  // namespace quelm::calc
