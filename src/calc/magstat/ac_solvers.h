// The magnetodynamic solutions: time-harmonic with eddy currents (`c_calc_vp`), time-harmonic
// with moving conductors (`c_calc_vp_com_vel`) and moving conductors at zero frequency
// (`c_calc_vp_vel`).
#pragma once

namespace quelm::calc {

// The message of a magnetodynamic request while these solutions are not part of the program.
inline constexpr const char* kAcNotAvailable =
    " Time-harmonic field solution is not supported in this version";

void c_calc_vp();
void c_calc_vp_com_vel();
void c_calc_vp_vel();

}  // namespace quelm::calc
