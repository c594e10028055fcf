// Apparent inductances of a flux-linkage grid over two current axes.
#include "calc/ldlq/calc_ldlq_from_psi.h"

namespace quelm::calc {

void calc_ldlq_from_psi(int, std::span<const float>, int, std::span<const float>,
                        std::span<const float>, std::span<const float>, std::span<float>,
                        std::span<float>, float) {}

}  // namespace quelm::calc
