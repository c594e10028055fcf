// The pictures of the PM synchronous motor characteristics: a page of torque (force), voltages,
// d and q current over speed, a page of current and voltage angle, power, Up/Un and power
// factor, and the phasor diagram of the last point of the first curve with its result table.
#pragma once

#include "calc/pmchar/pm_syn_motor.h"

namespace quelm::calc {

// The machine values the pictures show besides the curves.
struct PmSynDrawValues {
  float pole_pairs = 1.0f, phases = 3.0f;
  int linear = 0;
  float r = 0.0f;             // Ohm
  float ld_t = 0.0f, lq_t = 0.0f;  // H, with the end winding
  float psi = 0.0f;           // Vs, RMS
  float l_end = 0.0f;         // H
  float cu_losses = 0.0f;     // W
  float rel_turns = 1.0f;
  float l_ex = 0.0f;          // H
  float length = 0.0f;        // mm
  float u_lim = 0.0f;         // V
  float current = 0.0f;       // A, the given current
};

// `draw_pm_syn_motor`: the three pictures, each followed by the page hardcopy question (a
// batch run never waits). Nothing while graphics are off or with fewer than 2 points handed
// on (`last_points`, cut to 300).
void draw_pm_syn_motor(const PmCharCurves& c, const PmSynDrawValues& v);

}  // namespace quelm::calc
