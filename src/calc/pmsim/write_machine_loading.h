// The section "Machine Data:" of a rotating machine's result file after its last field
// calculation: the phase current and its angle, the electric and thermal loading, torque and
// force density, the inductances and the magnet flux, the power and the losses of no load and
// of each load case, the copper losses and the efficiency.
#pragma once

#include <array>

namespace quelm::calc {

// What the section reads: the machine, the windings of the current list and the results of
// the last run. The per-case arrays hold no load at [0] and the load cases 1 to 3.
struct MachineLoadingInputs {
  int linear = 0;           // the model moves linearly (x-y or r-z co-ordinates)
  int load_cases = 0;       // load cases of the last run, 0 to 3
  float radius = 0.0f;      // force and torque path radius, m
  int pole_pairs = 0;
  int model_poles = 1;      // poles in the model
  float parallel = 1.0f;    // parallel windings (0 counts as 1)
  float length = 0.0f;      // iron length, mm
  float speed = 0.0f;       // 1/min
  float skew_angle = 0.0f;  // degrees
  float stator_resistance = 0.0f;  // Ohm
  float fill_factor = 0.0f;        // copper fill factor, fraction of the slot area
  float conductors = 0.0f;         // conductors of the windings of the current list
  float conductor_density = 0.0f;  // conductors per mm^2 of copper of the first winding
  int excitation_winding = 0;      // the rotor carries an excitation winding
  float excitation_current = 0.0f; // its present current, A
  float torque = 0.0f;             // N m
  float current = 0.0f;            // phase current, RMS, A
  float ld = 0.0f, lq = 0.0f;      // H
  float magnet_flux = 0.0f;        // RMS, Vs
  float cu_resistance = 0.0f;      // resistance of the copper losses, Ohm
  std::array<float, 4> stator_fe{}, rotor_fe{}, magnet{};  // W
  std::array<float, 4> beta{};                             // degrees, [1] to [3]
};

// The inputs as the program holds them after a run.
MachineLoadingInputs machine_loading_inputs();

// The section for these inputs on the open file `unit`; nothing for a linear machine or a
// path radius of 0 or less. Returns the model-to-machine factor (2 p / poles in the model) / a
// of the section (0 when nothing is written).
float write_loading_section(int unit, int reluctance_flag, const MachineLoadingInputs& in);

// `write_machine_loading`: the section for the program's values on the result file `unit`
// (opened and closed by the caller). `reluctance_flag` (that of `winding_geometry`) lets the
// inductances be written for a rotor without magnet flux. A parallel-winding count of 0
// becomes 1, and the model-to-machine factor of the section is kept in the result values.
void write_machine_loading(int unit, int reluctance_flag);

}  // namespace quelm::calc
