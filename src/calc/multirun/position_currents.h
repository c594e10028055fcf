// The coil current of a current step of a multi-position run: the RMS value of the current
// the shape gives the first winding, where the shape allows.
#pragma once

namespace quelm::calc {

struct StepCoilCurrent {
  float current = 0.0f;  // coil current (times the parallel windings)
  float rms = 1.0f;      // factor from amplitude to RMS value of the shape
};

// For the current factor of the step: a sine or cosine shape with three windings in the tables
// from the space vector of their currents at the position; other sine and cosine shapes, `rec`
// and `re6` from the first winding's amplitude; `har`, `fun` and `spe` from 50 samples of the
// first winding's shape over a period; any other shape is the first winding's current. The
// result is multiplied by the parallel windings of `machine_param`.
StepCoilCurrent step_coil_current(float factor, int windings_in_tables, int rotation);

}  // namespace quelm::calc
