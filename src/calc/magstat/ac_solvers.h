// The magnetodynamic solutions: time-harmonic with eddy currents (`c_calc_vp`), time-harmonic
// with moving conductors (`c_calc_vp_com_vel`) and moving conductors at zero frequency
// (`c_calc_vp_vel`). Each returns 0 or the status of the failure that ended it (its message
// shown).
#pragma once

namespace quelm::calc {

// The message of a request for the moving-conductor solution at zero frequency, which is not
// part of this version, and its status.
inline constexpr const char* kAcNotAvailable =
    " The solution of moving conductors without frequency is not available in this version";
inline constexpr int kAcVelNotAvailable = 309;

int c_calc_vp();
int c_calc_vp_com_vel();
int c_calc_vp_vel();

}  // namespace quelm::calc
