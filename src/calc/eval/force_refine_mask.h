// The force-and-torque mask of an adaptive force calculation: refinement level and its limit,
// relative change and its limit, the element count and the force and torque results.
#pragma once

#include "calc/eval/maxwell_force.h"

namespace quelm::calc {

// `refine_limits_mask`: shows the state after a level (change and limit as fractions, shown in
// percent; forces and torques per metre, shown per millimetre unless the model is r-z). The
// mask is that of `show_force_mask`; the extremes are shown only with a frequency, the torque
// fields only with `torque_display` 1 (blank otherwise). Displays only.
void refine_limits_mask(int level, int level_limit, float change, float limit,
                        const PathForce& result, int torque_display);

}  // namespace quelm::calc
