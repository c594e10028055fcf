// The cogging-torque Fourier series of a skewed machine: every harmonic is the mean of the
// series of the stator or rotor sections over the skew angle.
#pragma once

#include <span>
#include <vector>

namespace quelm::calc {

// Skew angles up to this (rad) count as no skew in a continuous skew.
inline constexpr double kNoSkewAngle = 1e-6;

// `calc_skew_vals`: the skewed amplitudes and phases of the harmonics k = 1..nh (at most as
// many as `cn` and `phin` hold) for the skew angle `skew_angle` (rad) of the machine.
// Continuous skew (`sections` 0): CnS(k) = 2 sin(k a / 2) Cn(k) / (k a), the phases kept (both
// copied for a <= 1e-6). N sections: the mean of the N phasors Cn(k) at the phases
// PHIn(k) - k (i a / (N - 1) - a / 2), i = 0..N-1 (N = 1: the first alone, at PHIn(k) + k a / 2).
// The series are listed on `unit` (none for a unit <= 0): " CN_SKEW:", the amplitudes on one
// line (E16.9 and a blank each), " PHIN_SKEW:", the phases likewise.
void calc_skew_vals(int nh, std::span<const float> cn, std::span<const float> phin,
                    float skew_angle, int sections, std::vector<float>& cns,
                    std::vector<float>& phins, int unit);

// The same for the skew of the machine: `skew_angle` (degrees) and `nskew` sections of
// `machine_param`.
void calc_skew_vals(int nh, std::span<const float> cn, std::span<const float> phin,
                    std::vector<float>& cns, std::vector<float>& phins, int unit);

}  // namespace quelm::calc
