/*
 * Forwards each magnetodynamic entry point to its solver; the two time-harmonic ones share a
 * routine and differ only in driver.
 */
#include "calc/magstat/ac_solvers.h"

#include "calc/ac/ac_field_solution.h"
#include "calc/motion/motion_solution.h"

namespace quelm::calc {

int c_calc_vp() { return ac_field_solution(AcDriver::kEddy); }
int c_calc_vp_com_vel() { return ac_field_solution(AcDriver::kEddyMotion); }

int c_calc_vp_vel() { return motion_field_solution(); }

}  // namespace quelm::calc
