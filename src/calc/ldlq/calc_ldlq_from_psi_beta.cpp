// Apparent inductances of a flux-linkage grid over current amplitude and angle.
#include "calc/ldlq/calc_ldlq_from_psi_beta.h"

namespace quelm::calc {

void calc_ldlq_from_psi_beta(int, std::span<const float>, int, std::span<const float>,
                             std::span<const float>, std::span<const float>, std::span<float>,
                             std::span<float>) {}

}  // namespace quelm::calc
