// The characteristic files of the universal and PM commutator motors: the motor values, the
// fluxes of the current steps and the characteristic over speed, appended to a result file the
// caller opened and headed (columns separated by a tab).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace quelm::calc {

// `motor_char_header`: voltage, nominal current, frequency, switching angle, armature and field
// resistance, external reactance, brush voltage, armature length, brush angle, the fluxes of
// the second current step (armature plus field, EMK, torque), armature conductors, commutator
// sections.
using MotorCharHeader = std::array<float, 15>;
// The 40-character labels of the header values in the file, one per value.
using MotorCharLabels = std::array<std::string_view, 15>;
// The labels of `motor_char_header`.
extern const MotorCharLabels kMotorCharLabels;
// The labels of the input record of the PM commutator motor simulation, which it writes as the
// header: voltage, nominal current, armature resistance, radius of the torque path, armature
// length, brush angle, brush voltage, armature winding selection, poles, poles in the model,
// then 0 (no armature plus field flux), the mean EMK and torque fluxes per mm, the armature
// conductors and 0 (no commutator sections).
extern const MotorCharLabels kPmMotorSimLabels;
// `motor_char_steps`: its third value is the number of characteristic points asked for.
using MotorCharSteps = std::array<float, 3>;
// `motor_speed_range`: the speed limits (1/min) in either order.
using MotorSpeedRange = std::array<std::int32_t, 2>;

// The characteristic columns as the writers take them (power in kW; the file shows W).
struct MotorCharColumns {
  std::span<const float> speed, current, torque, power, cosphi;
  int n_points = 0;
};

// The step table: n_steps rows of current, EMK flux, torque flux, torque and (universal writer
// only) inductance.
struct MotorStepColumns {
  int n_steps = 0;
  std::span<const float> cur, flux_emk, flux_torq, torque, induct;
};

// `file_uni_mot`: the file of a universal motor on alternating supply, with inductance and
// power factor. Returns the first non-zero IOSTAT of the writes (0 when all were written).
[[nodiscard]] int file_uni_mot(int unit, const MotorStepColumns& steps_table, const MotorCharHeader& header,
                               const MotorCharSteps& steps, const MotorSpeedRange& speeds,
                               const MotorCharColumns& rows);
// `file_pm_mot`: the same without inductance and power factor (PM commutator motor, universal
// motor on direct supply); each header value goes under its label of `labels`.
[[nodiscard]] int file_pm_mot(int unit, const MotorStepColumns& steps_table, const MotorCharHeader& header,
                              const MotorCharSteps& steps, const MotorSpeedRange& speeds,
                              const MotorCharColumns& rows, const MotorCharLabels& labels = kMotorCharLabels);

}  // namespace quelm::calc

namespace quelm::calc {

// One line of the commutator-motor result file per armature winding: its key, current
// amplitude (A) and phase angle (degrees).
[[nodiscard]] int write_armature_wdg_line(int unit, int key, float amplitude, float phase);

// The IOSTAT of a motor result-file writer: a failed write ends the run with the input/output
// layer's report (IOException) instead of leaving a cut file behind as if written.
void require_motor_file_written(int iostat);

}  // namespace quelm::calc
