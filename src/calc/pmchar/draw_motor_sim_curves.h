// The three result pictures of the universal and PM commutator motor simulations: the fluxes
// over the armature current; current and torque over the speed with torque over current;
// power and power factor over the speed.
#pragma once

#include <span>

namespace quelm::calc {

inline constexpr int kMotorCurvesUniversal = 1;
inline constexpr int kMotorCurvesPm = 2;

struct MotorSimCurves {
  // Over the current axis, points 1..m: flux curves A and B (B in colour 4) and C.
  int m = 0;
  std::span<const float> flux_a, flux_b, current, flux_c;
  // Over the speed axis, rows k1..k2 (1-based).
  std::span<const float> ch_current, ch_speed, ch_torque, ch_power, ch_cosphi;
  int k1 = 1, k2 = 0;
  int type = kMotorCurvesUniversal;  // 2: PM motor subtitle
};

// `draw_motor_sim_curves`: each picture ends with the hardcopy question and a redraw of the
// pictures; the power factor is drawn only when its first value is above 0.
void draw_motor_sim_curves(const MotorSimCurves& c);

}  // namespace quelm::calc
