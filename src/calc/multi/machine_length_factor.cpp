#include "calc/multi/machine_length_factor.h"

#include <algorithm>

namespace quelm::calc {

LengthFactor machine_length_factor(const MachineParam& m, bool turning, bool axisymmetric) {
  // A multiplier never set (0) counts as one: the model is the machine.
  const float multiplier = m.model_factor != 0.0f ? m.model_factor : 1.0f;
  LengthFactor f;
  if (turning) {
    const auto p = static_cast<float>(m.num_pol_pair);
    const auto poles = static_cast<float>(std::max(m.npols_gen, 1));
    f.length_factor = (m.arm_length + m.arm_length) * p / poles;
    f.sector = 2.0f * p / poles;
  } else {
    f.length_factor = m.arm_length * multiplier;
    f.sector = multiplier;
  }
  if (axisymmetric) f.length_factor = multiplier;
  return f;
}

}  // namespace quelm::calc
