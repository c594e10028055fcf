/*
 * Reduces angles to a wanted range by adding or taking whole turns, and adds a vector to a point
 * in polar form.
 */
#include "model/geometry/angle_turns.h"

#include <algorithm>
#include <cmath>

namespace quelm::model {

namespace {
// Shifts all values by whole turns until the reference lies within [-2 pi, 2 pi].
void shift_into_two_turns(std::span<float> values, float ref) {
  while (std::fabs(ref) > kTwoPi) {
    const float shift = ref > 0.0f ? -kTwoPi : kTwoPi;
    ref += shift;
    for (float& t : values) t += shift;
  }
}
}  // namespace

float norm_angle_2pi(float& angle) {
  angle = angle_in_turn(angle);
  return angle;
}

float angle_apart(float a, float b) {
  // The difference may come out as the long way round, so the shorter of it and its complement is
  // taken.
  const float d = angle_in_turn(a - b);
  return std::min(d, kTwoPi - d);
}

float norm_angle_from(float& angle, float lower) {
  float r = std::fmod(angle, kTwoPi);
  // Whole turns at once, then at most one more each way (no endless loop for huge bounds).
  if (r > lower + kTwoPi || r < lower) {
    // With angle 1 and lower 10, turns is 1 and the result 1 + 2 x 2 pi = 13.57, inside [10,
    // 16.28].
    const double turns = std::floor((static_cast<double>(lower) - r) / kTwoPi);
    if (std::isfinite(turns)) r = static_cast<float>(r + (turns + 1.0) * kTwoPi);
  }
  // Corrects what rounding leaves just outside the range.
  for (int i = 0; i < 2 && r > lower + kTwoPi; ++i) r -= kTwoPi;
  for (int i = 0; i < 2 && r < lower; ++i) r += kTwoPi;
  angle = r;
  return r;
}

void unwrap_angles(std::span<float> angles) {
  if (angles.empty()) return;
  auto [lo, hi] = std::minmax_element(angles.begin(), angles.end());
  const float smallest = *lo;
  const float largest = *hi;
  float ref;
  // For -3.1 and 3.1 the first becomes 3.183, so the two end up 0.083 apart.
  if (largest - smallest >= kPi) {
    for (float& t : angles) {
      while (largest - t >= kPi) t += kTwoPi;
    }
    ref = *std::min_element(angles.begin(), angles.end());
  } else {
    ref = largest;
  }
  shift_into_two_turns(angles, ref);
}

void unwrap_angle_pairs(std::span<float> values) {
  const std::size_t pairs = values.size() / 2;
  if (pairs < 1) return;
  std::span<float> v = values.first(pairs * 2);
  auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  const float largest = *hi, smallest = *lo;
  float ref;
  if (largest - smallest >= kTwoPi) {
    for (std::size_t i = 0; i < pairs; ++i) {
      // Both ends move together; raising only the smaller would change the arc's extent.
      float& a = v[2 * i];
      float& b = v[2 * i + 1];
      while (largest - std::min(a, b) >= kTwoPi) {
        a += kTwoPi;
        b += kTwoPi;
      }
    }
    ref = *std::min_element(v.begin(), v.end());
  } else {
    ref = largest;
  }
  shift_into_two_turns(v, ref);
}

float add_polar(float& radius, float& angle, float r0, float phi0, float length, float direction) {
  // Works in axes turned to phi0, d along the radius and q across it: r0 = 3, phi0 = 0, length 4
  // and direction pi / 2 give radius 5 and angle 0.927. The angle is not reduced to one turn.
  const float delta = direction - phi0;
  const float d = length * std::cos(delta) + r0;
  const float q = length * std::sin(delta);
  angle = phi0 + std::atan2(q, d);
  radius = std::pow(q * q + d * d, 0.5f);
  return radius;
}

}  // namespace quelm::model
