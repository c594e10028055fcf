// The magnetic energy of each counted slice, summed into the energy table of the position, and
// the demagnetisation check of the magnets at the slice.
#include <algorithm>
#include <array>
#include <cmath>

#include "base/program_state.h"
#include "calc/multirun/magnet_field_checks.h"
#include "calc/multirun/multi_run_state.h"

namespace quelm::calc {

void MultiRun::slice_energy_demag(int p, int c, int k, int s) {
  if (mc_.phase_wdg_mode == 0) {
    float energy = 0.0f;
    magn_energy_all(energy);
    // kJ/m to J of the machine.
    const double w = 1000.0 * energy * mc_.machine_factor;
    if (!finite_or_fail(w)) return;
    std::vector<float>& table = res_.eval.energy;
    const std::size_t at = PositionEvalTables::energy_cell(c, p);
    if (at < table.size()) table[at] = static_cast<float>(table[at] + w);
  }
  const auto slice = static_cast<std::size_t>(s - 1);
  if (slice >= magn_max_.size()) return;
  std::array<float, 4> area{}, hmax{};
  const int more = p < kMaxPositions || c < std::max(mc_.nsteps, 1) ? 1 : 0;
  calc_demag_elements(static_cast<float>(slice_pos_), sign_factor_, 0, 0, area, hmax,
                      demag_count_, more, moving_.rotor_iron, magn_max_[slice], magn_min_[slice],
                      h_limit_, p, c, k, s);
  // The next slice: the offsets lowered by the skew step.
  (void)demag_sums_;
}

}  // namespace quelm::calc
