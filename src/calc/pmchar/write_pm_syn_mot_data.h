// The operating-point file of the PM motor characteristics (file type "ntib"): the Ld-Lq
// identification grid in RMS values (currents, angles, Ld, Lq, magnet flux or induced voltage,
// d and q flux linkages, torque per millimetre), then a list of operating points (speed, peak
// current, current angle, stator resistance, phases) at even speed steps along every curve.
#pragma once

#include <span>

namespace quelm::calc {

// The speed step of the list for a raw step: the largest of 50000, 25000, 10000, 5000, 2500,
// 1000, 500, 250, 100, 50, 10, 5 not above it (50000 from 50000 on); below 5 the raw step.
float pm_op_list_round_step(float raw);
// The step of the list for the speed span of the first curve, the step count asked for and
// the number of curves: the rounded raw step, doubled while the rows of all curves
// (span / step, to the nearest integer, times the curves) exceed the list's 100 rows.
float pm_op_list_step(float span, int step_count, int curves);

// `write_pm_syn_mot_data`: the file, opened and closed here (nothing for a linear machine:
// `linear` above 0). The columns are those of `PmCharCurves` (300 points per curve); the
// torque column is not read. Beyond the list's 100 rows the step doubles until every curve
// fits.
void write_pm_syn_mot_data(std::span<const float> speed, std::span<const float> torque,
                           std::span<const float> angle, std::span<const float> id,
                           std::span<const float> iq, int curves, int step_count,
                           float r_stator, float phases, std::span<const int> points,
                           int linear);

}  // namespace quelm::calc
