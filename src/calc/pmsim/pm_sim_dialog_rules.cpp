/*
 * Pure functions that turn dialogue entries into run values: none touches shared state, so each
 * result depends on its arguments alone. Counts are rounded or bounded here before they divide or
 * multiply anything.
 */
#include "calc/pmsim/pm_sim_dialog_rules.h"

#include <algorithm>
#include <cmath>

#include "model/windings/poc_file.h"

namespace quelm::calc {

namespace {
// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int nint(float v) { return static_cast<int>(std::lround(v)); }
}  // namespace

PmSimCurrentSign pm_sim_current_sign(float current, float angle) {
  PmSimCurrentSign s{current, angle, 1, false};
  // The sign must be handled first, because the generator test below looks at the changed angle:
  // -10 A at 30 degrees becomes 10 A at 150 degrees, a generator. At exactly 90 degrees the angle
  // is kept and motor stays 1.
  if (s.current < 0.0f) {
    s.current = -s.current;
    if (std::fabs(s.angle) < 90.0f) s.angle = 180.0f - s.angle;
  }
  if (std::fabs(s.angle) > 90.0f) {
    s.motor = 0;
    s.generator_note = true;
  }
  return s;
}

int pm_sim_skew_sections(float value) { return std::fabs(value) < 2.0f ? 0 : nint(value); }

bool pm_sim_period_fits(float period, int pole_pairs) {
  const float p = static_cast<float>(std::max(pole_pairs, 1));
  // Four pole pairs accept 88.75 to 91.25 degrees.
  return period >= 355.0f / p && period <= 365.0f / p;
}

int pm_sim_linear_pole_pairs(float sectors, float poles) {
  const int n_sectors = std::max(nint(sectors), 1);
  const int n_poles = std::max(nint(poles), 1);
  // Three poles in one sector give 1.5, cut to 1; a single pole in one sector gives 0.
  return static_cast<int>(static_cast<float>(n_poles * n_sectors) * 0.5f);
}

PmSimBreakpoints pm_sim_block_breakpoints(int shape, float t) {
  PmSimBreakpoints b;
  if (shape == model::kShapeRec) {
    // Repeated abscissas form the vertical jumps, so both lists must stay equally long and in
    // step. For t = 360 the current is 1 from 30 to 150 and -1 from 210 to 330.
    for (float f : {0.0f, 1.0f, 1.0f, 5.0f, 5.0f, 7.0f, 7.0f, 11.0f, 11.0f, 12.0f})
      b.x.push_back(t * f / 12.0f);
    b.value = {0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, -1.0f, -1.0f, 0.0f, 0.0f};
  } else if (shape == model::kShapeRe6) {
    for (float f : {0.0f, 1.0f, 1.0f, 2.0f, 2.0f, 3.0f, 3.0f, 4.0f, 4.0f, 5.0f, 5.0f, 6.0f})
      b.x.push_back(t * f / 6.0f);
    b.value = {0.5f, 0.5f, 1.0f, 1.0f, 0.5f, 0.5f, -0.5f, -0.5f, -1.0f, -1.0f, -0.5f, -0.5f};
  }
  return b;
}

float pm_sim_curve_factor(int index, int shape) {
  if (shape == model::kShapeSin || shape == model::kShapeCos) return 1.0f;
  return index == 0 ? 1.007f : 0.993f;
}

std::string pm_sim_current_title(bool per_unit, float largest_sum, float amplitude) {
  std::string title = per_unit ? " Coil currents [pu]" : " Coil currents [A]";
  if (amplitude > 0.0f && largest_sum / amplitude > 0.02f) {
    // Padding to 48 characters fixes the note's start column whichever unit was chosen.
    title.resize(48, ' ');
    title += kPmSimSumNote;
  }
  return title;
}

float pm_sim_sheet_amplitude(float rated_rms, float parallel, int connection) {
  // 100 A RMS with 2 parallel windings in delta gives 141.42 / 2 / 1.732 = 40.8 A.
  float a = rated_rms * 1.4142135f;
  if (parallel > 0.0f) a /= parallel;
  if (connection == 2) a /= 1.7320508f;
  return a;
}

int pm_sim_skew_limit(float skew_angle, int sections, int steps) {
  // Four steps cap 20 sections at 12.
  if (skew_angle > 0.0f && 3 * steps < sections) return 3 * steps;
  return sections;
}

bool pm_sim_opens_field_file(int steps, bool axisymmetric) { return steps >= 13 && !axisymmetric; }
bool pm_sim_asks_step_size(int steps) { return steps >= 12; }

}  // namespace quelm::calc
