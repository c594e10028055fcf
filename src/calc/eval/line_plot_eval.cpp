#include "calc/eval/line_plot_eval.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "calc/eval/ele_field_at_point.h"
#include "calc/eval/path_eval_points.h"

namespace quelm::calc {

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
  double along = 0.0;
  for (int j = 0; j < points; ++j) {
    const auto u = static_cast<std::size_t>(j);
    if (j > 0)
      along += std::hypot(static_cast<double>(at[u][0]) - at[u - 1][0],
                          static_cast<double>(at[u][1]) - at[u - 1][1]);
    float b_re[2] = {0.0f, 0.0f}, b_im[2] = {0.0f, 0.0f};
    ele_field_at_point(keys[u], local[u][0], local[u][1], b_re, b_im);
    distance.push_back(static_cast<float>(along));
    results[0].push_back(std::hypot(b_re[0], b_re[1]));
    results[1].push_back(0.0f);
    results[2].push_back(0.0f);
    results[3].push_back(b_re[0]);
    results[4].push_back(b_re[1]);
  }
  count = points;
}

}  // namespace quelm::calc
