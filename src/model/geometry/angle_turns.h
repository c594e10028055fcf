// Angles brought into one turn or onto one branch, and a step in polar form. Angles are
// radians; 2 pi is the single-precision kTwoPi of base/numbers.h (widened for double precision).
#pragma once

#include <cmath>
#include <span>

#include "base/numbers.h"

namespace quelm::model {

// The angle reduced to [0, 2 pi): the floating remainder by 2 pi, plus 2 pi when negative,
// computed in the precision of T.
template <class T>
T angle_in_turn(T angle) {
  constexpr T turn = static_cast<T>(kTwoPi);
  T r = std::fmod(angle, turn);
  if (r < T(0)) r += turn;
  return r;
}

// angle_in_turn in single precision, stored back and returned.
float norm_angle_2pi(float& angle);
// How far apart two directions lie, the short way round: in [0, pi], whatever turn either
// angle is given in (pi and -3.05 lie 0.09 apart).
float angle_apart(float a, float b);
// The remainder by 2 pi (stored back), then brought into [lower, lower + 2 pi] (both ends
// included) by whole turns; stored back and returned.
float norm_angle_from(float& angle, float lower);

// Brings the angles onto one branch, in place: afterwards all lie within less than pi of the
// largest, and the reference angle lies in [-2 pi, 2 pi].
void unwrap_angles(std::span<float> angles);

// In place, for the pairs (values[0], values[1]), (values[2], values[3]), ...: when the values
// span 2 pi or more, each pair whose smaller angle lies 2 pi or more below the largest value
// is raised by whole turns (both angles) until it does not; then all values are shifted by
// whole turns until the reference angle (the smallest value after raising, else the largest)
// lies within [-2 pi, 2 pi].
void unwrap_angle_pairs(std::span<float> values);

// The point (r0, phi0) plus the vector of the length in the absolute direction, in polar form;
// the radius is returned and stored.
float add_polar(float& radius, float& angle, float r0, float phi0, float length, float direction);

}  // namespace quelm::model
