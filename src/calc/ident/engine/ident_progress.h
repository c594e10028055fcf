// The progress line of an identification run after every solved pass: current components,
// position and the value of the pass in their columns of a 90-character line, shown on the
// message row and appended to the protocol file.
#pragma once

#include <string>

namespace quelm::calc {

struct IdentProgressInput {
  int exc_kind = 1;            // 1, 3 currents (kind 3 shows the first flux), otherwise magnetisation
  float step_irms = 0.0f;      // current of the step (A or T)
  float beta = 0.0f;           // current angle, degrees: Id = I sin(beta), Iq = I cos(beta)
  bool rotation = true;
  double position = 0.0;       // radians, or metres for translations
  float offset_mm = 0.0f;      // displacement offset of translations
  bool forces = false;         // `force_calc_flag` above 0
  bool per_mm = false;         // iron length at most 1: values per millimetre
  bool step_x = false, step_y = false, axisymmetric = false;
  float flux1 = 0.0f;          // first flux list entry
  float force1 = 0.0f, force2 = 0.0f, torque = 0.0f;  // of the pass
  float value_factor = 1.0f;   // length factor of the machine
};

std::string ident_progress_line(const IdentProgressInput& in);

}  // namespace quelm::calc
