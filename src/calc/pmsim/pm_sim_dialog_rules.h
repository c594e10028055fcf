// The rules of the interactive PM motor simulation that turn what the user typed into the
// values of the run: the sign of the current (motor or generator), the skew sections, the
// check of the movement period against the pole pairs, the pole pairs of a linear machine, the
// breakpoints of block-shaped currents, the curves and note of the current check, the rated
// current of a data sheet, and the limits of the motion (skew sections, field-strength file,
// step-size question). Periods in degrees (rotating) or millimetres (linear).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelm::calc {

inline constexpr const char* kPmSimGeneratorNote = "Current IQ < 0.0, Generator ?";
inline constexpr const char* kPmSimPeriodNote = "  2 X TAU_POL  from file.poc may not be correct ";
inline constexpr const char* kPmSimSumNote = "blue line: sum of wdg currents";

// The peak current and the current angle as the run takes them: a negative current becomes
// positive and, with |angle| below 90, the angle becomes 180 - angle; an |angle| above 90 is a
// generator (motor 0, `generator_note`).
struct PmSimCurrentSign {
  float current = 0.0f;
  float angle = 0.0f;
  int motor = 1;
  bool generator_note = false;
};
PmSimCurrentSign pm_sim_current_sign(float current, float angle);

// Skew sections from the mask: below 2 in magnitude 0 (infinite skew), else the nearest integer.
[[nodiscard]] int pm_sim_skew_sections(float value);

// True when the movement period of a rotating machine fits its pole pairs (355/p .. 365/p).
bool pm_sim_period_fits(float period, int pole_pairs);

// Pole pairs of a linear machine: the integer part of poles simulated x sectors / 2, with both
// counts rounded and at least 1.
[[nodiscard]] int pm_sim_linear_pole_pairs(float sectors, float poles);

// The breakpoint table of a block-shaped current over the period `t` (shape 1 "rec": ten
// points at the twelfths; shape 4 "re6": twelve points at the sixths); empty for other shapes.
struct PmSimBreakpoints {
  std::vector<float> x, value;
};
PmSimBreakpoints pm_sim_block_breakpoints(int shape, float t);

// The factor the current check draws winding `index` (0-based) with: 1.007 for the first,
// 0.993 for every further one, 1.0 for sinusoidal shapes (sin, cos).
float pm_sim_curve_factor(int index, int shape);

// The y title of the current check: " Coil currents [A]" (or "[pu]"), and the note of an
// unsymmetrical set (largest sum above 2 % of the amplitude) in columns 49 to 78.
std::string pm_sim_current_title(bool per_unit, float largest_sum, float amplitude);

// The peak amplitude of every winding from the rated (RMS) current of a data sheet: x sqrt 2,
// divided by the parallel windings when positive and by sqrt 3 for a delta connection (2).
float pm_sim_sheet_amplitude(float rated_rms, float parallel, int connection);

// Skew sections of a run with a positive skew angle: at most three per move step.
[[nodiscard]] int pm_sim_skew_limit(float skew_angle, int sections, int steps);
// The field-strength file "hxy" is opened for 13 steps or more (not for an r-z model); the
// step-size question is asked from 12 steps on.
bool pm_sim_opens_field_file(int steps, bool axisymmetric);
bool pm_sim_asks_step_size(int steps);

}  // namespace quelm::calc
