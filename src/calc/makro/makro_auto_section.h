// How much of the machine MAKRO_AUTO models and whether its slots, poles and phases carry a
// symmetric winding: the poles in the model, the winding layers, the slots and cooling holes
// in the model, the section border (through a tooth or a slot), the hole flags of the hole
// generators and the periodicity of the section borders.
#pragma once

#include <string>

#include "calc/makro/makro_input_file.h"

namespace quelm::calc {

struct MakroSection {
  float two_p = 0.0f;      // poles
  float qs = 0.0f, qr = 0.0f;  // stator and rotor counts on the circumference
  float weite = 0.0f;      // coil span after the full-pitch test (0: full pitch)
  int pm = 0;              // poles in the model
  int layers = 1;          // winding layers
  int ac = 1;              // poles after which the winding repeats
  float sm = 0.0f, rm = 0.0f;  // stator and rotor slots in the model
  int ksm = 0, krm = 0;    // stator and rotor cooling holes in the model
  bool stator_holes_even = true, rotor_holes_even = true;  // "Gerade"
  bool border_in_tooth = true;                             // "Zahn", else "Nut"
  int stator_hole_flag = 1, rotor_hole_flag = 1;
  int kind = 0;            // 4 periodic, 3 anti-periodic, 0 a full model
  bool full_model() const { return qs == sm; }
  // What the templates are handed (Part of the template runs): counts on the circumference,
  // numbers to generate and layer codes.
  int stator_count = 0, stator_generate = 0, stator_layer_code = 1;
  int rotor_count = 0, rotor_generate = 0, rotor_layer_code = 0;
};

// Derives the section from the input. Warnings (cogging torque, phase limit) are shown with
// `message_ok` and the run goes on; a refusal shows its message and returns false.
bool makro_auto_section(const MakroAutoInput& in, MakroSection& s);

// Whether a single-precision value equals its nearest whole number.
bool is_whole(float v);

}  // namespace quelm::calc
