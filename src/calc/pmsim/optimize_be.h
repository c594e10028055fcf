// The optimisation of the current angle of a PM synchronous (or reluctance) machine: the angle
// between winding current and induced voltage at which the machine gives the largest torque
// (or force), found by a scan of static field solutions at one rotor position, refined by a
// parabola through the last three points.
#pragma once

#include <span>

namespace quelm::calc {

// `optimize_be`: scans beta from `beta_start` to `beta_end` (degrees) in steps of 5 (halved
// once near 45 degrees) with the amplitudes of the run's windings, each winding at its phase
// in `ref_phases` (degrees) plus beta; writes the scan to the result file on `unit` and draws
// it; leaves the optimal angle (rounded near 0, 45, 90 degrees; 180 minus it for a generator)
// in `multi_ctrl` (`beta_angle`; the best scan angle unrounded in `best_angle` of the
// motor-simulation record) and the phase angles of the windings at the reference (for a
// reluctance rotor the winding axes, shifted). rotation 1 rotating, 0 linear; reluctance 1 a
// rotor without magnets or excitation; motor 1 motor, 0 generator. The settings it changes
// for the scan are put back.
void optimize_be(int unit, float beta_start, float beta_end, int rotation, int reluctance,
                 int motor, std::span<float> ref_phases);

// The optimal current angle of a scan whose best point lies at `best` degrees: for a
// generator (motor 0) without reluctance 180 - best; rounded to 0 within 2 degrees, to +-45
// and +-90 near them; for a reluctance rotor turned from the winding axes to the induced
// voltage (90 - angle, or angle - 90 above 89 degrees), the windings' phases then shifted by
// `phase_shift` (-90, or -180 above 89 degrees; 0 otherwise). `unrounded` is the angle before
// the rounding.
struct ScanOptimum {
  float unrounded = 0.0f, angle = 0.0f, phase_shift = 0.0f;
};
ScanOptimum scan_optimum(float best, int motor, int reluctance);

// The result-file line of one scan point: the angle of the best point so far (degrees) and its
// torque or force.
void write_scan_point(int unit, float angle, float value);

}  // namespace quelm::calc
