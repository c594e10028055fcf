// The current steps of an identification or multi-position run, spaced evenly between the
// first and the last current of `multi_ctrl`.
#pragma once

namespace quelm::calc {

// `set_current_steps`: from the step count (`nsteps`; 0 or less leaves everything as it is,
// 16 or more become 16) and the range `first_cur` .. `last_cur` of `multi_ctrl`, the run
// currents (`currents`): the first current, then steps of (last - first) / (count - 1), the
// last one exactly the last current. One step, or a range of no width, is a single step at the
// last current.
void set_current_steps();

}  // namespace quelm::calc
