/*
 * Moves pairs of angles by whole turns, both members together, so the difference within a pair is
 * kept; an odd last value stays untouched.
 */
#include "model/geometry/angle_pairs.h"

#include <algorithm>
#include <cmath>

#include "model/geometry/coord_helpers.h"

namespace quelm::model {

void unwrap_angle_pairs(std::span<float> values) {
  const std::size_t pairs = values.size() / 2;
  if (pairs < 1) return;
  std::span<float> v = values.first(pairs * 2);
  auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  const float largest = *hi, smallest = *lo;
  float ref;
  if (largest - smallest >= kTwoPi) {
    for (std::size_t i = 0; i < pairs; ++i) {
      float& a = v[2 * i];
      float& b = v[2 * i + 1];
      // For (0.1, 0.5) and (6.0, 7.0) the first pair becomes (6.383, 6.783).
      while (largest - std::min(a, b) >= kTwoPi) {
        a += kTwoPi;
        b += kTwoPi;
      }
    }
    ref = *std::min_element(v.begin(), v.end());
  } else {
    ref = largest;
  }
  while (std::fabs(ref) > kTwoPi) {
    float shift = ref > 0.0f ? -kTwoPi : kTwoPi;
    ref += shift;
    for (float& t : v) t += shift;
  }
}

}  // namespace quelm::model
