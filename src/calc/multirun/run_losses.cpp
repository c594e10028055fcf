// The losses of a multi-position run once all positions are solved: conductor losses and the
// equivalent resistance of each side's windings, the iron losses of both sides and the magnet
// losses over the stored positions, and the loss entries of the result values (`getval`).
#include "calc/multirun/run_losses.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "calc/eval/run_report.h"
#include "calc/losses/conductor_losses.h"
#include "calc/losses/iron_loss_element.h"
#include "calc/losses/loss_state.h"
#include "calc/losses/magnet_losses.h"
#include "calc/multi/calc_results.h"
#include "calc/multiloss/multiloss_state.h"
#include "calc/multiloss/side_losses.h"
#include "calc/multirun/multi_run_state.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/transform/rotor_move.h"

namespace quelm::calc {

namespace {

std::span<const std::int32_t> listed(std::span<const std::int32_t> v, int count) {
  return {v.data(), std::min(v.size(), count_of(count))};
}

// The iron loss of every region of a side in result slot `slot`.
float side_total(const SideLossTab& t, int slot) {
  if (t.reg_count <= 0) return 0.0f;
  float sum = 0.0f;
  for (int r = 1; r <= std::min(t.reg_count, kSideRegions); ++r) sum += t.reg_loss(slot, r);
  return sum;
}

}  // namespace

RunSides run_sides(const model::MovingPartLists& moving) {
  const model::MoveRegionSets& sets = model::move_region_sets();
  const bool outer_moves = model::move_outer_region() == 1;
  RunSides s;
  s.rot_wdg = outer_moves ? sets.outside_windings : sets.inside_windings;
  s.sta_wdg = outer_moves ? sets.inside_windings : sets.outside_windings;
  s.rot_sub = outer_moves ? sets.outside_subregions : sets.inside_subregions;
  s.sta_sub = outer_moves ? sets.inside_subregions : sets.outside_subregions;
  SideMagnets magnets = listed_side_magnets(moving);
  s.rot_magnets = std::move(magnets.rotor);
  s.sta_magnets = std::move(magnets.stator);
  return s;
}

float equivalent_resistance(float loss, float current, int windings, bool per_phase) {
  if (current == 0.0f) return 0.0f;
  const float i2 = current * current;
  if (per_phase) return loss / i2;
  return windings > 0 ? loss / (i2 * static_cast<float>(windings)) : 0.0f;
}

SideCuLoss side_cu_loss(std::span<const std::int32_t> windings, int set, float current,
                        float machine_factor, int windings_count, bool per_phase) {
  MultiWdgTab& w = *state().calc.multi_wdg;
  const auto n = static_cast<std::size_t>(std::clamp(w.key_count, 0, kMaxRunWindings));
  const ListedWindings table{std::span<float>(w.amplitude.data(), n),
                             std::span<const std::int32_t>(w.keys.data(), n),
                             {},
                             std::span<const std::int32_t>(w.kind.data(), n)};
  SideCuLoss r;
  r.loss = calc_cu_losses_wdg(windings, 1.0f, table, set).losses * machine_factor;
  r.resistance = equivalent_resistance(r.loss, current, windings_count, per_phase);
  return r;
}

void side_iron_loss_pair(const LossLists& lists, const RunSides& sides, int i, int j) {
  SideLossArgs a;
  a.ind_i = i;
  a.ind_j = j;
  a.slot = j;
  a.subregions = sides.rot_sub;
  a.elements = listed(lists.rot_ele_list, lists.rot_ele_count);
  a.magn_flag = 1;
  a.magnet_ses = sides.rot_magnets;
  // The windings of each side: their conductor weight and slot area.
  a.windings = sides.rot_wdg;
  calc_fe_loss_rotor_pos(a);
  a.subregions = sides.sta_sub;
  a.elements = listed(lists.sta_ele_list, lists.sta_ele_count);
  a.magnet_ses = sides.sta_magnets;
  a.windings = sides.sta_wdg;
  calc_fe_loss_stator_pos(a);
}

// The conductor losses of both sides at current step `step` and their equivalent resistances
// at `current`; that of the longer loss list first in the ordered pair (the rotor's when both
// are as long). After the run a side without loss elements keeps its earlier values, and the
// resistance is taken over the windings of the tables (per phase: not divided).
void MultiRun::side_conductor_losses(int step, float current, bool after_run) {
  CalcResults& r = *state().calc.results;
  const LossLists& lists = *state().calc.loss_lists;
  const RunSides sides = run_sides(moving_);
  const auto cell = static_cast<std::size_t>(std::clamp(step, 1, 16) - 1);
  const bool per_phase = after_run && multiloss_state().cm_armature_flag != 0;
  const int divide_by = after_run ? mc_.num_windings : state().calc.multi_wdg->key_count;
  const auto side = [&](std::span<const std::int32_t> windings, int set, int elements,
                        float& loss, float& resistance) {
    if (windings.empty() || (after_run && elements <= 0)) return;
    const SideCuLoss s =
        side_cu_loss(windings, set, current, mc_.machine_factor, divide_by, per_phase);
    loss = s.loss;
    resistance = s.resistance;
  };
  side(sides.sta_wdg, 1, lists.sta_ele_count, r.cu_loss_stator[cell], r.equiv_resistance[0]);
  side(sides.rot_wdg, 2, lists.rot_ele_count, r.cu_loss_rotor[cell], r.equiv_resistance[1]);
  if (lists.sta_ele_count > lists.rot_ele_count)
    r.equiv_resistance_ordered = {r.equiv_resistance[0], r.equiv_resistance[1]};
  else
    r.equiv_resistance_ordered = {r.equiv_resistance[1], r.equiv_resistance[0]};
}

// The loss index of a current-angle pass, as the flux densities were stored under it.
int MultiRun::loss_index(int pass) const {
  const int index = pass + mc_.snapshot_offset;
  return (pass > 2 || index > 3) ? 3 : index;
}

void MultiRun::losses_after_run() {
  const int n = computed_;
  fe_stator_sum_.fill(0.0f);
  fe_rotor_sum_.fill(0.0f);
  magnet_loss_.fill(0.0f);
  // Conductor losses of the last current step and the resistance of the windings, which the
  // result values hold whether the run computes losses or not.
  const int m = std::max(mc_.nsteps, 1);
  if (n > 2 && !corrected_in_loop_)
    side_conductor_losses(m, res_.step_irms[static_cast<std::size_t>(std::min(m, 16) - 1)], true);

  LossLists& lists = *state().calc.loss_lists;
  if (losses_ == 0) {
    lists.loss_pos_count = 0;
    loss_report_records();
    return;
  }
  if (n <= 2 || mc_.phase_wdg_mode != 0) {
    loss_report_records();
    return;
  }
  // Iron losses need the positions over half a period; the run says when it has fewer.
  const IronLossRange range = iron_loss_range();
  if (range.too_short) {
    char text[96];
    std::snprintf(text, sizeof text,
                  "No iron losses: positions over %.4g of a period of %.4g; half a period needed",
                  static_cast<double>(range.covered), static_cast<double>(range.period));
    write_mess(text);
  }
  const RunSides sides = run_sides(moving_);
  const int passes = std::max(mc_.n_beta, 1);
  if (m > 1) {
    if (alloc_stator_rotor_loss(m, passes) != 0) return;
    SideLossArgs a;
    a.subregions = sides.rot_sub;
    a.elements = listed(lists.rot_ele_list, lists.rot_ele_count);
    a.magn_flag = 1;
    a.magnet_ses = sides.rot_magnets;
    a.windings = sides.rot_wdg;
    SideLossArgs b = a;
    b.subregions = sides.sta_sub;
    b.elements = listed(lists.sta_ele_list, lists.sta_ele_count);
    b.magnet_ses = sides.sta_magnets;
    b.windings = sides.sta_wdg;
    for (int i = 1; i <= m; ++i)
      for (int j = 1; j <= passes; ++j) {
        const int kept = lists.loss_pos_count;
        sum_rotor_loss_pos(i, j, a);
        sum_stator_loss_pos(i, j, b);
        lists.loss_pos_count = kept;
      }
    loss_report_records();
    // The loss values read the last current step of each pass, under the pass's loss index.
    GridLosses& g = loss_state().grid;
    for (int j = 1; j <= std::min(passes, 3); ++j) {
      const auto h = static_cast<std::size_t>(loss_index(j) - 1);
      fe_stator_sum_[h] = g.fe_loss_sy_ch.at(m, j) + g.fe_loss_sy_cw.at(m, j) +
                          g.fe_loss_st_ch.at(m, j) + g.fe_loss_st_cw.at(m, j);
      fe_rotor_sum_[h] = g.fe_loss_r_ch.at(m, j) + g.fe_loss_r_cw.at(m, j);
    }
    return;
  }
  for (int j = 1; j <= passes; ++j) {
    const int index = loss_index(j);
    const int kept = lists.loss_pos_count;
    side_iron_loss_pair(lists, sides, 1, index);
    lists.loss_pos_count = kept;
    const auto h = static_cast<std::size_t>(index - 1);
    fe_stator_sum_[h] = side_total(multiloss_state().stator, index);
    fe_rotor_sum_[h] = side_total(multiloss_state().rotor, index);
    magnet_loss_[h] = calc_magnet_losses_pos(1, index);
  }
  loss_report_records();
}

// The loss entries of the result values: the first cells for a no-load run or a single pass,
// otherwise the current, the current angle and the losses of each further loss index; the
// equivalent resistance of the longer loss list. The phase angles of the windings go back to
// those before the loop.
// The stator and rotor iron losses are those of each side's own loss list: the lists follow the
// moving side of the run (an outer rotor's iron is the rotor list), so no exchange by the
// lists' lengths is made; one would report a rotor meshed finer than its stator as the stator.
void MultiRun::loss_values() {
  CalcResultValues& v = *state().calc.result_values;
  const CalcResults& r = *state().calc.results;
  const int k = std::max(mc_.n_beta, 1) + mc_.snapshot_offset;
  const float resistance = r.equiv_resistance_ordered[0];
  const int m = std::clamp(mc_.nsteps, 1, static_cast<int>(res_.step_irms.size()));
  // The load cases the run computed; the magnet losses of each by both methods. A run without
  // current is the load case of no load, under whatever loss index its caller stored it.
  const bool first_cells = noload_ != 0 || k == 1;
  v.load_case_index = first_cells ? 1 : std::clamp(k, 1, 3);
  const auto first = static_cast<std::size_t>(loss_index(1) - 1);
  const MultiLossRecords& sides = multiloss_state();
  for (int h = first_cells ? 1 : 2; h <= (first_cells ? 1 : std::min(k, 3)); ++h) {
    const auto c = static_cast<std::size_t>(h - 1);
    const std::size_t from = first_cells ? first : c;
    // The side tables hold the losses of this run only when it computed them at one current
    // step.
    const bool held = side_losses_held();
    v.magnet_losses[c] = {held ? sides.stator.magn_loss[from] : 0.0f,
                          held ? sides.rotor.magn_loss[from] : 0.0f, magnet_loss_[from]};
  }
  // The phase current of the run: none at no load.
  v.current = noload_ == 0 ? res_.step_irms[static_cast<std::size_t>(m - 1)] : 0.0f;
  if (first_cells) {
    v.resistance = resistance;
    v.fe_losses_stator[0] = fe_stator_sum_[first];
    v.fe_losses_rotor[0] = fe_rotor_sum_[first];
    v.losses_magnet[0] = magnet_loss_[first];
    if (noload_ != 0) {
      v.fe_losses_stator_noload = fe_stator_sum_[first];
      v.fe_losses_rotor_noload = fe_rotor_sum_[first];
      v.losses_magnet_noload = magnet_loss_[first];
    }
  } else if (k > 3) {
    v.resistance = resistance;
  } else {
    for (int h = 2; h <= k; ++h) {
      const auto c = static_cast<std::size_t>(h - 1);
      v.beta_opt[c] = r.snapshot_beta[c];
      v.fe_losses_stator[c] = fe_stator_sum_[c];
      v.fe_losses_rotor[c] = fe_rotor_sum_[c];
      v.losses_magnet[c] = magnet_loss_[c];
    }
    v.resistance = resistance;
  }
  put_back_phases();
}

bool MultiRun::side_losses_held() const {
  if (losses_ == 0 || mc_.phase_wdg_mode != 0) return false;
  return single_losses_ || (computed_ > 2 && std::max(mc_.nsteps, 1) == 1);
}

// What the loss reports of the result file read of the run: the losses of each load point (one
// per current-angle pass, under its loss index) with the regions of both sides, the
// resistances, and the weights, areas and inertias of both sides. Nothing of an earlier run is
// left when the run computed no losses of its own (over its positions at one current step, or
// at its single position).
void MultiRun::loss_report_records() {
  MoveLossResults& m = loss_state().move;
  m = MoveLossResults{};
  LossRegionTotals& totals = run_report().loss_region_totals;
  totals = LossRegionTotals{};
  if (!side_losses_held()) return;
  const MultiLossRecords& sides = multiloss_state();
  const CalcResults& r = *state().calc.results;
  const auto regions = [](const SideLossTab& t) {
    std::vector<LossRegion> list;
    for (int k = 1; k <= std::clamp(t.reg_count, 0, kMaxLossRegions); ++k)
      list.push_back({t.reg_name[static_cast<std::size_t>(k - 1)],
                      t.reg_mcv[static_cast<std::size_t>(k - 1)]});
    return list;
  };
  m.stator = regions(sides.stator);
  m.rotor = regions(sides.rotor);
  m.res_stator = r.equiv_resistance[0];
  m.res_rotor = r.equiv_resistance[1];
  m.res_extra_1 = r.equiv_resistance_ordered[0];
  m.res_extra_2 = r.equiv_resistance_ordered[1];
  m.res_flag = true;
  m.stator_magnets = moving_.stator_magnets != 0;
  m.rotor_magnets = moving_.rotor_magnets != 0;
  m.set_angle = mc_.shape_phase;
  const auto fill_side = [](const SideLossTab& t, int slot, std::array<float, kMaxLossRegions>& fe,
                            std::array<RegionHarmonics, kMaxLossRegions>& harm) {
    for (int k = 1; k <= std::clamp(t.reg_count, 0, kMaxLossRegions); ++k) {
      const auto at = static_cast<std::size_t>(k - 1);
      fe[at] = t.reg_loss(slot, k);
      for (int n = 1; n <= std::min(kSideOrders, kMaxLossHarmonics); ++n) {
        const auto o = static_cast<std::size_t>(n - 1);
        harm[at].order[o] = t.loss_ord(slot, n, k);
        harm[at].hyst[o] = t.loss_hyst(slot, n, k);
        harm[at].eddy[o] = t.loss_eddy(slot, n, k);
      }
    }
  };
  const int passes = std::min(std::max(mc_.n_beta, 1), 3);
  // The conductor losses are those of the last current step, the step whose iron losses the
  // side tables hold (the run computes them there, into that step's cell).
  const auto last_step = static_cast<std::size_t>(std::clamp(mc_.nsteps, 1, 16) - 1);
  for (int j = 1; j <= passes; ++j) {
    const int index = loss_index(j);
    const auto h = static_cast<std::size_t>(index - 1);
    MoveLossPoint pt;
    pt.angle = r.snapshot_beta[h];
    pt.current = r.snapshot_current[h];
    pt.cu_stator = r.cu_loss_stator[last_step];
    pt.cu_rotor = r.cu_loss_rotor[last_step];
    pt.magnet_stator = sides.stator.magn_loss[h];
    pt.magnet_rotor = sides.rotor.magn_loss[h];
    pt.magnet_b = magnet_loss_[h];
    pt.eddy_stator = sides.stator.ec_loss[h];
    pt.eddy_rotor = sides.rotor.ec_loss[h];
    fill_side(sides.stator, index, pt.fe_stator, pt.harm_stator);
    fill_side(sides.rotor, index, pt.fe_rotor, pt.harm_rotor);
    m.points.push_back(pt);
  }
  for (std::size_t side = 0; side < 2; ++side) {
    const SideLossTab& t = side == 0 ? sides.stator : sides.rotor;
    totals.iron_weight[side] = t.fe_weight;
    totals.conductor_weight[side] = t.cu_weight;
    totals.magnet_weight[side] = t.magn_weight;
    totals.iron_area[side] = t.fe_area;
    totals.slot_area[side] = t.slot_area;
    totals.magnet_area[side] = t.magn_area;
    totals.inertia[side] = t.inertia;
  }
}

void MultiRun::put_back_phases() {
  if (!phases_saved_) return;
  std::copy(base_phases_.begin(), base_phases_.end(), wdg_.phases.begin());
}

}  // namespace quelm::calc
