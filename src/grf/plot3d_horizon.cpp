#include "grf/plot3d_horizon.h"

#include <cmath>
#include <cstddef>

namespace quelm::grf {

namespace {

// The element of column position k in an array of n, or n when there is none.
std::size_t element(double k, std::size_t n) {
  if (!(k >= 0.0) || k >= static_cast<double>(n)) return n;  // also a column that is not a number
  return static_cast<std::size_t>(k);
}

}  // namespace

void horizon_update(float column, float value, std::span<float> lower, std::span<float> upper) {
  const double k = std::trunc(static_cast<double>(column)) - kHorizonFirstColumn;
  if (const std::size_t i = element(k, upper.size()); i < upper.size() && value > upper[i]) upper[i] = value;
  if (const std::size_t i = element(k, lower.size()); i < lower.size() && value < lower[i]) lower[i] = value;
}

}  // namespace quelm::grf
