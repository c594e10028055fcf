#include "calc/ldlq/write_psidq_fe_losses.h"

namespace quelm::calc {

int write_psidq_fe_losses(int, float, int, int, std::span<const IdIqGridRow>,
                          std::span<const IdIqGridRow>) {
  return kGridLossesWritten;
}

}  // namespace quelm::calc
