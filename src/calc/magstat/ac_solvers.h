// The magnetodynamic solutions: time-harmonic with eddy currents (`c_calc_vp`), time-harmonic
// with moving conductors (`c_calc_vp_com_vel`) and moving conductors at zero frequency
// (`c_calc_vp_vel`). Each returns 0 or the status of the failure that ended it (its message
// shown).
#pragma once

namespace quelm::calc {

[[nodiscard]] int c_calc_vp();
[[nodiscard]] int c_calc_vp_com_vel();
[[nodiscard]] int c_calc_vp_vel();

}  // namespace quelm::calc
