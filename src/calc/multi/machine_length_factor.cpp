#include "calc/multi/machine_length_factor.h"

#include <algorithm>

namespace quelm::calc {

LengthFactor machine_length_factor(const MachineParam& m, bool turning, bool axisymmetric) {
  LengthFactor f;
  if (turning) {
    const auto p = static_cast<float>(m.num_pol_pair);
    const auto poles = static_cast<float>(std::max(m.npols_gen, 1));
    f.length_factor = (m.arm_length + m.arm_length) * p / poles;
    f.sector = 2.0f * p / poles;
  } else {
    f.length_factor = m.arm_length * m.model_factor;
    f.sector = m.model_factor;
  }
  if (axisymmetric) f.length_factor = m.model_factor;
  return f;
}

}  // namespace quelm::calc
