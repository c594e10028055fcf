// The magnetic energy of each counted slice, summed into the energy table of the position, and
// the demagnetisation check of the magnets at the slice.
#include <algorithm>
#include <cmath>

#include "base/program_state.h"
#include "calc/losses/demag_check.h"
#include "calc/losses/field_helpers.h"
#include "calc/multirun/multi_run_state.h"

namespace quelm::calc {

namespace {
constexpr int kKeepMagnetSign = 1;
}  // namespace

void MultiRun::slice_energy_demag(int p, int c, int k, int s) {
  if (mc_.phase_wdg_mode == 0) {
    // kJ per metre of model length times the machine factor in millimetres: J.
    // Taken over with the solution where the worker that solved it evaluated it.
    const float energy = energy_carried_ ? carried_energy_ : magn_energy_all();
    if (energy_carried_ && farm_) farm_->took_evaluation();
    energy_carried_ = false;
    const double w = static_cast<double>(energy) * mc_.machine_factor;
    if (!finite_or_fail(w)) return;
    std::vector<float>& table = res_.eval.energy;
    const std::size_t at = PositionEvalTables::energy_cell(c, p);
    if (at < table.size()) table[at] = static_cast<float>(table[at] + w);
  }
  const auto slice = static_cast<std::size_t>(s - 1);
  if (slice >= magn_max_.size()) return;
  DemagPosition out;
  const int more = p < kMaxPositions || c < std::max(mc_.nsteps, 1) ? 1 : 0;
  // The magnets are written back as the moved model holds them, neither turned nor reversed:
  // the material buffer takes them into the frame of the model at the call after the step
  // (save_step_materials), reversing the magnets a move past an antiperiodic side reversed.
  // Reversed here as well, they would come back reversed at the next position.
  calc_demag_elements(static_cast<float>(slice_pos_), kKeepMagnetSign, 0, out, demag_count_,
                      more, {}, p, c, k, s);
  if (slice < slice_demag_.size()) slice_demag_[slice] = out;
  magn_max_[slice] = out.br_max;
  magn_min_[slice] = out.br_min;
  h_limit_ = out.h_limit;
  run_br_max_ = demag_seen_ ? std::max(run_br_max_, out.br_max) : out.br_max;
  run_br_min_ = demag_seen_ ? std::min(run_br_min_, out.br_min) : out.br_min;
  demag_seen_ = true;
}

}  // namespace quelm::calc
