#include "model/cad/count_divisor.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>

namespace quelm::model {

int gcd_of_counts(std::span<const int> values) {
  if (values.empty()) return 1;
  if (std::find(values.begin(), values.end(), 0) != values.end()) return -1;
  // The trial from 1 up to the largest entry finds the greatest common divisor of the
  // magnitudes, which is not above a positive entry; without one it stops at 1. Taken by
  // Euclid's steps: counts at the integer limit are neither tried one by one nor overrun.
  if (*std::max_element(values.begin(), values.end()) < 1) return 1;
  std::int64_t d = 0;
  for (int v : values) d = std::gcd(d, std::llabs(static_cast<std::int64_t>(v)));
  return static_cast<int>(d);
}

}  // namespace quelm::model
