// The corrections that the interactive Ld-Lq and Psid-Psiq identifications make to the values
// typed into their operating-data masks (MFPM_ROT, MFPM_LIN) and motion mask (MFMULTI): each
// value is brought into the range the identification can run with, no input is refused.
// Angles in degrees, periods in degrees (rotating) or millimetres (linear) as the masks show them.
#pragma once

#include <string_view>

namespace quelm::calc {

// The identification current: |value|, or 1 A per unit when that is below 1e-6.
struct IdentCurrent {
  float current = 1.0f;
  bool per_unit = false;
};
IdentCurrent ident_current(float value);

// The number of current steps: the nearest integer, at most 16, at least 1.
[[nodiscard]] int ident_current_steps(float value);
// The number of current-angle steps: 2 for 1 or less, 16 when the integer part exceeds 16,
// else the nearest integer.
[[nodiscard]] int ident_beta_steps(float value);

// An angle of the beta range: 360 when |angle| >= 360.
float ident_beta_limit(float angle);
// The beta range after both limits are entered: first and last exchanged when first > last;
// a range ending at 360 from 0 becomes -180..180, from 180 becomes -180..0. The d-axis offset is
// 180 when 90 <= first < 270, else 0 (and 0 whenever last stays 360).
struct BetaRange {
  float first = 0.0f, last = 0.0f, d_offset = 0.0f;
};
BetaRange ident_beta_range(float first, float last);

// " External Skewing " for a skew angle above 0 with 0 sections, " Internal Skewing " with
// sections, else nothing.
std::string_view ident_skew_note(float skew_angle, int sections);

// Parallel windings: 1.0 for 1 or less.
float ident_parallel_windings(float value);
// Pole pairs: the integer part, at least 1. Poles simulated: the nearest integer of value + 0.1,
// 2 when that is below 1.
[[nodiscard]] int ident_pole_pairs(float value);
[[nodiscard]] int ident_poles_simulated(float value);

// The movement period of a rotating machine: kept within 355 / p .. 365 / p degrees, else
// 360 / p (`corrected` set).
float ident_rotating_period(float period, int pole_pairs, bool& corrected);

// The magnet temperature factor 1 + (T - 20) c / 100, c in %/K.
float ident_temperature_factor(float temperature, float coefficient);

// The move positions of a run: at most 200.
[[nodiscard]] int ident_move_positions(int entered);
// Skew sections of a run with skew: at most 3 per position; then never more than 797.
[[nodiscard]] int ident_skew_sections(float skew_angle, int sections, int positions);

// True when the force path (its first point) lies nearer the origin than the second path's
// first point: the paths are exchanged so that the force path is the outer one.
bool ident_exchange_paths(float x1, float y1, float x2, float y2);

// A current range of the Psid-Psiq grid: the two limits in order.
struct IdentLimits {
  float max = 0.0f, min = 0.0f;
  bool exchanged = false;
};
IdentLimits ident_limits(float max, float min);
// The current step of the grid over `span` (>= 0): |entry|; the span when the entry is 0 or
// exceeds it; span / 15 when the span holds 16 steps or more.
float ident_current_step(float entry, float span);

}  // namespace quelm::calc
