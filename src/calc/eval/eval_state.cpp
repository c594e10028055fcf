#include "calc/eval/eval_state.h"

#include <algorithm>

#include "base/messages.h"
#include "base/program_state.h"

namespace quelm::calc {

EvalState& evals() { return *state().calc.evals; }

PathSlot& path_slot(int slot) { return evals().path_table.at(static_cast<std::size_t>(slot - 1)); }

int set_path_slot(int slot, std::span<const float> x, std::span<const float> y) {
  if (slot < 1 || slot > kPathSlots) return 1;
  const std::size_t n = std::min(x.size(), y.size());
  if (n > static_cast<std::size_t>(kMaxPathPoints)) {
    write_mess(" Number of points too large !!");
    return 1;
  }
  PathSlot& s = path_slot(slot);
  std::copy_n(x.begin(), n, s.x.begin());
  std::copy_n(y.begin(), n, s.y.begin());
  s.count = static_cast<int>(n);
  return 0;
}

}  // namespace quelm::calc
