// The power table of the load page: per current step and winding the internal voltage and
// current in RMS values, their angle, cos phi and the active and reactive power, with the
// totals and the current angle of the run ("Power Situation (VZS): Terminal internal [RMS]
// values"). Every line one formatted record, the columns separated by tabs.
#pragma once

#include <cstdint>
#include <span>

#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

struct PowerTableRun {
  int steps = 0, windings = 0;
  std::span<const std::int32_t> keys;  // signed winding keys by column
  float angle_i_vp = 0.0f;             // degrees
};

// The table for current steps 1..steps and windings 1..windings from the fundamentals (peak
// amplitudes, phases in degrees). The voltage amplitudes are replaced by their magnitudes.
// Returns cos phi of the last winding of the last step (0 when none is written).
float write_power_table(int unit, const PowerTableRun& run, PosResultTables::StepColumns& volt_amp,
                        const PosResultTables::StepColumns& volt_phase,
                        const PosResultTables::StepColumns& cur_amp,
                        const PosResultTables::StepColumns& cur_phase);

}  // namespace quelm::calc
