// The flux densities of the loss elements stored per position for the losses after the run, the
// flux densities of a single-position calculation with losses, and the node potentials of the
// first position of a pass.
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "calc/losses/conductor_losses.h"
#include "calc/multi/loss_arrays.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/multiloss/side_losses.h"
#include "calc/multirun/multi_run_state.h"
#include "calc/multirun/run_losses.h"
#include "model/db/model_db.h"
#include "model/transform/rotor_move.h"

namespace quelm::calc {

namespace {

// The vector potential of every node under the snapshot index.
void save_node_pot_snapshot(PositionEvalTables& t, int index) {
  const model::ModelDb& d = model::db();
  const auto at = static_cast<std::size_t>(index - 1);
  std::vector<float>& s = t.snapshots[at];
  s.assign(d.nod_table.vp_re.begin() + 1,
           d.nod_table.vp_re.begin() + 1 + std::max(d.nod_table.hwm, 0));
  t.snapshot_nodes[at] = d.nod_table.hwm;
}

}  // namespace

void MultiRun::single_position_losses(int c, int k) {
  if (positions_ > 1 || losses_ == 0 || control().coord_system == kCoordRz ||
      mc_.move_start != 0.0f || c != std::max(mc_.nsteps, 1) || mc_.phase_wdg_mode != 0)
    return;
  const int index = std::min(k + mc_.snapshot_offset, 3);
  CalcResults& r = *state().calc.results;
  r.snapshot_current[static_cast<std::size_t>(index - 1)] = res_.step_irms[static_cast<std::size_t>(c - 1)];
  r.snapshot_beta[static_cast<std::size_t>(index - 1)] = pass_angle(k);
  int sta_scale = 1, rot_scale = sign_factor_;
  if (model::move_outer_region() != 1 && moving_.stator_magnets != 0) std::swap(sta_scale, rot_scale);
  LossLists& lists = *state().calc.loss_lists;
  const RunSides sides = run_sides(moving_);
  if (state().calc.loss_arrays->el_fe_induction_1.allocated()) {
    lists.pos_count = 1;
    set_el_fe_induction(lists.sta_ele_list, lists.sta_ele_count, lists.rot_ele_list,
                        lists.rot_ele_count, sta_scale, rot_scale, c, k);
    set_el_magn_induction(rot_scale, c, k);
    // Every loss index up to this one, the rotor first (it clears the slot of both sides).
    for (int l = 1; l <= index; ++l)
      side_iron_loss_pair(lists, sides, c, l);
    single_losses_ = true;
  }

  // Conductor losses of the windings of each side and the equivalent resistances.
  if (args_.cu_losses != 0) side_conductor_losses(c, res_.step_irms[static_cast<std::size_t>(c - 1)], false);
}

void MultiRun::store_flux_densities(int p, int c, int k) {
  if (positions_ <= 2 || losses_ == 0) return;
  int sta_scale = 1, rot_scale = sign_factor_;
  if (moving_.stator_magnets != 0) std::swap(sta_scale, rot_scale);
  int index = k + mc_.snapshot_offset;
  if (k > 2 || index > 3) index = 3;
  if (p == 1) {
    save_node_pot_snapshot(res_.eval, index);
    CalcResults& r = *state().calc.results;
    const float current = res_.step_irms[static_cast<std::size_t>(c - 1)];
    r.snapshot_current[static_cast<std::size_t>(index - 1)] = current;
    r.snapshot_beta[static_cast<std::size_t>(index - 1)] =
        std::fabs(current) <= 1e-6f ? 0.0f : pass_angle(k);
  }
  if (mc_.phase_wdg_mode != 0) return;
  const int loss_index = std::max(mc_.nsteps, 1) == 1 ? index : k;
  LossArrays& a = *state().calc.loss_arrays;
  const auto& ext = a.el_fe_induction_1.extents();
  if (!a.el_fe_induction_1.allocated() || p + 1 > ext[1] || c > ext[2] || loss_index > ext[3])
    return;
  // The arrays hold a row per position (not per solve: the skew slices, current steps and
  // passes solve more often than there are positions).
  LossLists& lists = *state().calc.loss_lists;
  lists.pos_count = p;
  // The positions stored so far, for the element data commands; the store records them with
  // the operating point.
  lists.loss_pos_count = p - 1;
  lists.loss_pos_table[static_cast<std::size_t>(p - 1)] = res_.pos_value[static_cast<std::size_t>(p - 1)];
  store_side_fields(moving_, sta_scale, rot_scale, c, loss_index);
}

}  // namespace quelm::calc
