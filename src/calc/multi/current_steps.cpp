#include "calc/multi/current_steps.h"

#include <cmath>
#include <cstddef>

#include "base/program_state.h"
#include "calc/multi/multi_ctrl.h"

namespace quelm::calc {

void set_current_steps() {
  MultiCtrl& mc = *state().calc.multi_ctrl;
  int n = mc.nsteps;
  if (n == 0) return;
  float step = 0.0f;
  if (n >= kMaxGridCurrents) {
    n = kMaxGridCurrents;
    step = (mc.last_cur - mc.first_cur) / 15.0f;
  } else if (n == 1) {
    mc.currents[0] = mc.last_cur;
    return;
  } else {
    step = (mc.last_cur - mc.first_cur) / static_cast<float>(n - 1);
  }
  if (std::fabs(step) < 1e-10f) {
    mc.nsteps = 1;
    mc.currents[0] = mc.last_cur;
    return;
  }
  mc.nsteps = n;
  mc.currents[0] = mc.first_cur;
  for (int k = 1; k < n - 1; ++k)
    mc.currents[static_cast<std::size_t>(k)] = mc.currents[static_cast<std::size_t>(k - 1)] + step;
  mc.currents[static_cast<std::size_t>(n - 1)] = mc.last_cur;
}

}  // namespace quelm::calc
