// `machine_param`: the machine data that templates, windings and machine calculations share.
// Only the fields that the node-chain geometry and the air-gap helpers read are held so far.
#pragma once

#include <cstdint>

namespace quelm::calc {

struct MachineParam {
  std::int32_t num_pol_pair = 0;  // pole pairs
  std::int32_t npols_gen = 1;     // poles in the model section
  float num_par_wdgs = 1.0f;      // parallel windings
  float fc_radius = 0.0f;         // radius of the force and torque path, m
  float move_period = 0.0f;       // period of the movement (degrees or millimetres)
};

// The machine data of this run.
MachineParam& machine();

}  // namespace quelm::calc
