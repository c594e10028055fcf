#include "calc/multi/current_steps.h"

#include <cmath>
#include <cstddef>

#include "base/program_state.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

void set_current_steps() {
  MultiCtrl& mc = *state().calc.multi_ctrl;
  if (mc.nsteps <= 0) return;  // no steps asked for (a negative count is none either)
  const double first = mc.first_cur, last = mc.last_cur;
  double step = 0.0;
  if (mc.nsteps >= kMaxGridCurrents) {
    mc.nsteps = kMaxGridCurrents;
    step = (last - first) / (kMaxGridCurrents - 1);
  } else if (mc.nsteps == 1) {
    mc.currents[0] = mc.last_cur;
    return;
  } else {
    step = (last - first) / (mc.nsteps - 1);
  }
  if (std::fabs(step) < 1e-10) {
    mc.nsteps = 1;
    mc.currents[0] = mc.last_cur;
    return;
  }
  // The stored currents are 4-byte reals: each step adds to the stored value before it.
  const auto n = static_cast<std::size_t>(mc.nsteps);
  const auto d = static_cast<float>(step);
  mc.currents[0] = mc.first_cur;
  for (std::size_t k = 1; k + 1 < n; ++k) mc.currents[k] = mc.currents[k - 1] + d;
  mc.currents[n - 1] = mc.last_cur;
}

}  // namespace quelm::calc
