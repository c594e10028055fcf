// `machine_param`: the machine data that templates, windings and machine calculations share.
#pragma once

#include <cstdint>

namespace quelm::calc {

struct MachineParam {
  std::int32_t num_pol_pair = 0;  // pole pairs
  std::int32_t npols_gen = 0;     // poles in the model section
  float skew_angle = 0.0f;        // degrees (rotating) or millimetres (linear)
  std::int32_t nskew = 0;         // `NSKEW`, skew steps; 0 continuous skew
  std::int32_t tot_num_slot = 0;  // slots on the full circle
  float move_period = 0.0f;       // period of the movement: degrees, or millimetres when linear
};

}  // namespace quelm::calc
