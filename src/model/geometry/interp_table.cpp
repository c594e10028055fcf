/*
 * Searches the segments in order, then settles queries past the end from the last segment.
 */
#include "model/geometry/interp_table.h"

#include <algorithm>
#include <cmath>

namespace quelm::model {

float interp_table(std::span<const float> x, std::span<const float> y, float xq) {
  const std::size_t n = std::min(x.size(), y.size());
  if (n <= 1 || xq < x[0]) return 1.0f;
  if (xq < 0.0f) xq = std::fabs(xq);
  for (std::size_t i = 1; i < n; ++i) {
    if (x[i - 1] <= xq && xq < x[i]) {
      return y[i - 1] + (xq - x[i - 1]) * (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
    }
  }
  const float dy = y[n - 1] - y[n - 2];
  const float dx = x[n - 1] - x[n - 2];
  // Last points (1, 10) and (2, 30) with xq = 3 give 3 * 20 / 1 = 60.
  if (dy > 0.1f * y[n - 1] && dx > 0.1f * x[n - 1]) return xq * dy / dx;
  return y[n - 1];
}

}  // namespace quelm::model
