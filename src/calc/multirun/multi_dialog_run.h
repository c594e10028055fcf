// The run of the multiple calculation dialogue of the field menu (ui/stagemenus/
// multi_calc_dialog) once its sources, paths and files stand: the run's words from the dialogue
// (the extra force-density lines, the force and density switches, the windings as sources, the
// start of the movement, the speed), then, after the field-options mask, the result listing's
// machine data, a waveform run without movement turned into a run over the time of one period,
// `calc_field_multi` with the dialogue's file units, the machine's skew and the loss form factor
// put back, the loss sections of a run from position 0 and the calculation time.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quelm::calc {

struct MultiDialogRun {
  // In: what the dialogue gathered.
  int result_unit = 0;  // the result listing (0 none)
  std::array<int, 17> path1_units{};
  std::array<int, 16> path2_units{};
  std::array<int, 51> line_units{};
  int step_size_flag = 1;  // 0: the range is never reduced to the slot-pole periodicity
  std::span<const std::vector<float>> extra_x, extra_y;  // the extra force-density lines
  int extra_paths = 0;
  bool with_force = true;
  bool density = false;
  bool waveform = false;  // the currents come from a waveform file
  // Kept by `multi_dialog_start` for the end of the run.
  float skew_angle = 0.0f;
  std::int32_t nskew = 0;
  // Out.
  bool magnetostatic = false;  // false: no calculation for this problem type
  int status = 0;
  std::string message;
};

// The run's words, the protocol line of the start; the machine's skew kept in `run`.
void multi_dialog_start(MultiDialogRun& run);
// The run after the field-options mask.
void multi_dialog_run(MultiDialogRun& run);

}  // namespace quelm::calc
