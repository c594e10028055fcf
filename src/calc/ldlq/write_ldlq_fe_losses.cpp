#include "calc/ldlq/write_ldlq_fe_losses.h"

namespace quelm::calc {

int write_ldlq_fe_losses(int, float, int, std::span<const float>, int, std::span<const float>) {
  return kGridLossesWritten;
}

}  // namespace quelm::calc
