// `set_current_steps`: the current amplitudes of the steps of an identification or
// multi-position run, spaced evenly from the first to the last current of `multi_ctrl`.
#pragma once

namespace quelm::calc {

// Reads the number of current steps and the first and last current of `multi_ctrl`; writes the
// count (at most 16; 1 when the step vanishes) and the run currents, the last one exactly the
// last current. A count of 0 leaves everything as it is.
void set_current_steps();

}  // namespace quelm::calc
