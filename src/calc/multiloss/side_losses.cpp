/*
 * Evaluates the iron, magnet and conductor losses of the stator or the rotor from stored fields
 * and scales them from the modelled sector to the whole machine. `store_side_fields` puts a solved
 * field at a grid point; the sum routines later run `side_losses` for that point on slot j and
 * condense the slot's spectra into the grid arrays. Both sides share one record and the loss
 * state, and the rotor pass goes first because it also resets stator results of the slot.
 */
#include "calc/multiloss/side_losses.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/losses/conductor_losses.h"
#include "calc/losses/loss_run.h"
#include "calc/losses/loss_state.h"
#include "calc/losses/magnet_losses.h"
#include "calc/losses/magnet_losses_vpot.h"
#include "calc/losses/region_iron_losses.h"
#include "calc/multi/loss_arrays.h"
#include "calc/multiloss/multiloss_state.h"
#include "model/db/db_access.h"
#include "model/db/db_relations.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/materials/loss_data.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"

namespace quelm::calc {

namespace {

constexpr int kStatorSet = 1;
constexpr int kRotorSet = 2;
const std::string kBlankName(8, ' ');

// One iron region of the side booked under region k: name, curve, weight, inertia, area, and
// the total and the spectra of the slot when the total exceeds `threshold`.
void book_region(SideLossTab& t, const RegionIronLoss& r, int k, int slot,
                 const LengthFactor& f, float threshold) {
  const auto K = static_cast<std::size_t>(k - 1);
  t.reg_mcv[K] = r.curve_key;
  t.reg_name[K] = r.region_name.substr(0, 4) + std::string(4, ' ');
  // Only a name shorter than four characters gets here, and it is filled on the left: "M4" becomes
  // two blanks, M4 and four blanks, 8 characters in all.
  if (t.reg_name[K].size() < 8) t.reg_name[K].insert(0, 8 - t.reg_name[K].size(), ' ');
  // Weight, inertia and area add up over the regions, so the caller sets them to 0 first. They are
  // booked before the loss is tested: a region without loss still counts with its mass.
  t.fe_weight += r.mass * f.length_factor;
  t.inertia += r.inertia * f.length_factor;
  t.fe_area += r.area * f.sector;
  t.reg_area[K] = r.area * f.sector;
  t.reg_count = k;
  // Written as a negated comparison so that a NaN loss also leaves here, with the cleared values
  // kept.
  if (!(r.p_fe > 0.0f)) return;
  t.reg_loss(slot, k) = r.p_fe * f.length_factor;
  if (!(r.p_fe > threshold)) return;
  // The spectra hold 100 lines per region; a higher harmonic count would make the index check
  // throw.
  const int lines = std::min(loss_state().harmonic_count, kSideOrders);
  for (int n = 1; n <= lines; ++n) {
    const auto N = static_cast<std::size_t>(n - 1);
    t.loss_hyst(slot, n, k) = r.p_hyst[N] * f.length_factor;
    t.loss_eddy(slot, n, k) = r.p_eddy[N] * f.length_factor;
    t.loss_ord(slot, n, k) = r.freq[N];
  }
}

void side_losses(const SideLossArgs& a, bool rotor) {
  ProgramState& s = state();
  MultiLossRecords& rec = multiloss_state();
  SideLossTab& t = rotor ? rec.rotor : rec.stator;
  const LengthFactor f = side_length_factor();
  rec.length_factor = f.length_factor;
  rec.sector_count = f.sector;
  // The loss mask's own coefficients stay out of the run's losses.
  s.model.fe_loss->override_on = 0;
  // `book_region` adds to these sums, so without the reset each further slot would add the same
  // iron again.
  t.fe_weight = t.inertia = t.fe_area = 0.0f;
  t.reg_count = 0;
  const int set = rotor ? kRotorSet : kStatorSet;
  const int slot = a.slot;
  // The lines a region does not write have to be 0, because `spectrum_sum` reads all 100 orders of
  // a region, booked or not.
  t.clear_slot_spectra(slot);
  if (rotor) {
    for (SideLossTab* side : {&rec.stator, &rec.rotor}) {
      side->reg_name.fill(kBlankName);
      for (int k = 1; k <= kSideRegions; ++k) side->reg_loss(slot, k) = 0.0f;
    }
    t.reg_mcv.fill(0);
  }

  // Iron regions.
  const int nsr = static_cast<int>(a.subregions.size());
  int k = 0;
  // Nine listed regions and the further one of `elements2` fill the ten regions of a side exactly,
  // so no region is booked over another.
  if (nsr >= 1 && nsr <= 9) {
    // A listed rotor region with a loss of at most 1e-6, before the length factor, keeps its
    // region total but no spectrum. The grid losses are summed from the spectra and so do not
    // contain it.
    const float listed_threshold = rotor ? 1e-6f : 0.0f;
    for (std::int32_t key : a.subregions) {
      std::vector<std::int32_t> elements;
      int sr = key;
      model::get_sr_ele(model::kByKey, sr, elements);
      const RegionIronLoss r = fe_losses_el(elements, set, a.fe_flag, a.ind_i, a.ind_j);
      if (k < kSideRegions) ++k;
      book_region(t, r, k, slot, f, listed_threshold);
    }
    if (!a.elements2.empty()) {
      const RegionIronLoss r = fe_losses_el(a.elements2, set, a.fe_flag, a.ind_i, a.ind_j);
      if (k < kSideRegions) ++k;
      book_region(t, r, k, slot, f, 0.0f);
    }
  } else if (!a.elements.empty()) {
    // `elements2` is not evaluated on this path; the whole side is one region with one spectrum.
    const RegionIronLoss r = fe_losses_el(a.elements, set, a.fe_flag, a.ind_i, a.ind_j);
    book_region(t, r, 1, slot, f, 0.0f);
    t.reg_count = 1;
  }

  // Magnets, with the skin factor of the segment.
  MagnetSeLoss m;
  // Without the flag the sums stay 0, and the lines below then overwrite the slot's magnet loss
  // with 0 instead of leaving an older one.
  if (a.magn_flag != 0) m = calc_magnet_loss_se(a.magnet_ses, a.ind_i, a.ind_j);
  calc_magnet_skin_factor();
  t.magn_area = t.magn_area_four = m.area * f.sector;
  t.magn_weight = m.weight * f.length_factor;
  t.inertia += m.inertia * f.length_factor;
  t.magn_loss[static_cast<std::size_t>(slot - 1)] =
      m.loss * f.length_factor * loss_state().magnet_skin_factor;

  // Conductors and the phase resistance.
  t.cu_loss_count = 0;
  t.cu_loss_list.clear();
  MultiWdgTab& w = *s.calc.multi_wdg;
  // The clamp keeps a negative count from turning into a huge span and a large one from reaching
  // past the winding arrays.
  const auto listed_n = static_cast<std::size_t>(std::clamp(w.key_count, 0, kMaxRunWindings));
  // On a copy of the source amplitudes: for a point without current the conductor routine
  // puts the currents of the last solved field in their place, which the next solve (of the
  // next group, or the next run) would take as its amplitudes.
  std::array<float, kMaxRunWindings> amplitudes = w.amplitude;
  const ListedWindings listed{std::span<float>(amplitudes.data(), listed_n),
                              std::span<const std::int32_t>(w.keys.data(), listed_n),
                              {},
                              std::span<const std::int32_t>(w.kind.data(), listed_n)};
  const CuLossResult cu = calc_cu_losses_wdg(a.windings, a.cur_fact, listed, set);
  // At most 1000 conductor areas are listed; loss, mass and area below still come from the totals
  // of the conductor routine.
  const std::size_t list_n = std::min<std::size_t>(cu.subregion_areas.size(), kCuLossListSize);
  t.cu_loss_count = static_cast<std::int32_t>(list_n);
  t.cu_loss_list.assign(cu.subregion_areas.begin(),
                        cu.subregion_areas.begin() + static_cast<std::ptrdiff_t>(list_n));
  const float p_cu = cu.losses * f.length_factor;
  t.cu_loss[static_cast<std::size_t>(slot - 1)] = p_cu;
  t.cu_weight = cu.mass * f.length_factor;
  t.slot_area = cu.area * f.sector;
  const int j = std::clamp(a.ind_j, 1, kMaxGridCurrents);
  // The current follows the grid index `ind_j`, not the result slot, so the two have to belong
  // together when a caller sets them apart.
  const float irms = s.calc.multi_pos->results.step_irms[static_cast<std::size_t>(j - 1)];
  t.phase_res = 0.0f;
  // A point without current has no defined resistance and keeps 0, which also avoids the division
  // by zero.
  if (std::fabs(irms) > 0.0f) {
    // From P = m R I^2: 60 W at 10 A in 3 listed windings give 60 / (3 * 100) = 0.2 Ohm. With the
    // armature flag the next line replaces this by 60 / 100 = 0.6 Ohm.
    if (listed_n > 0) t.phase_res = p_cu / (static_cast<float>(listed_n) * irms * irms);
    if (rec.cm_armature_flag != 0) t.phase_res = p_cu / (irms * irms);
  }

  // Conducting regions: not computed.
  float p = 0.0f, q = 0.0f, r = 0.0f;
  zero_loss_results(p, q, r);
  t.ec_loss[static_cast<std::size_t>(slot - 1)] = 0.0f;
  // Third part of the inertia, after iron and magnets.
  t.inertia += cu.inertia * f.length_factor;
  if (a.elements.size() > 1 && t.reg_count == 0) t.reg_count = 1;
}

// Both region limits are inclusive. Summing over every order is right only because the slot was
// cleared before it was filled.
float spectrum_sum(const SideLossTab& t, int slot, int first, int last, bool hyst) {
  float sum = 0.0f;
  for (int k = first; k <= last; ++k)
    for (int n = 1; n <= kSideOrders; ++n)
      sum += hyst ? t.loss_hyst(slot, n, k) : t.loss_eddy(slot, n, k);
  return sum;
}

}  // namespace

// The turning-machine argument is true for a rotation whatever the move flag word says, false for
// a linear movement, and for another move action true only if that word is not 0.
LengthFactor side_length_factor() {
  const int move_action = state().calc.multi_ctrl->move_action;
  const bool in_time = move_action != kMoveRotation &&
                       control().ctrl_word_block.integer(kWordMoveFlag) == 0;
  return machine_length_factor(*state().base.machine, move_action != kMoveLinear && !in_time,
                               control().coord_system == kCoordRz);
}

// The members of all superelements go into one list and are evaluated in one call. A key listed
// twice would enter its elements twice, so the keys have to be unique.
MagnetSeLoss calc_magnet_loss_se(std::span<const std::int32_t> magnet_ses, int ind_i, int ind_j) {
  std::vector<std::int32_t> elements;
  for (std::int32_t key : magnet_ses) {
    std::vector<std::int32_t> members;
    int se = key;
    model::get_se_ele(model::kByKey, se, members);
    elements.insert(elements.end(), members.begin(), members.end());
  }
  const MagnetLossSums sums =
      calc_magnet_losses_el(elements, static_cast<int>(elements.size()), 1, ind_i, ind_j);
  return {sums.losses, sums.area, sums.mass, sums.inertia};
}

// Signs are ignored in the comparison but kept in the result: with elements in superelements 4, 4
// and 7, the list -7, 2, 4 gives -7, 4.
std::vector<std::int32_t> side_magnet_ses(std::span<const std::int32_t> magnet_ses,
                                          std::span<const std::int32_t> side_magnets) {
  const model::EleTable& et = model::db().ele_table;
  std::vector<std::int32_t> held;
  for (std::int32_t e : side_magnets) {
    const auto k = static_cast<std::size_t>(std::abs(e));
    // Element 0 and numbers beyond the element table have no superelement entry to look up.
    if (k == 0 || k >= et.sekey.size()) continue;
    held.push_back(std::abs(et.sekey[k]));
  }
  std::sort(held.begin(), held.end());
  std::vector<std::int32_t> out;
  for (std::int32_t se : magnet_ses)
    if (std::binary_search(held.begin(), held.end(), std::abs(se))) out.push_back(se);
  return out;
}

SideMagnets listed_side_magnets(const model::MovingPartLists& moving) {
  const LossLists& lists = *state().calc.loss_lists;
  const std::span<const std::int32_t> magnets(
      lists.magnet_se_keys.data(),
      static_cast<std::size_t>(std::clamp(lists.magnet_se_count, 0, kMaxMagnetSe)));
  // The order of the two lists must match the members of `SideMagnets`, rotor first.
  return {side_magnet_ses(magnets, moving.rotor_magnet_els),
          side_magnet_ses(magnets, moving.stator_magnet_els)};
}

// The indices given here are the ones the loss routines must later receive as `ind_i` and `ind_j`.
void store_side_fields(const model::MovingPartLists& moving, int sta_sign, int rot_sign, int i3,
                       int i4) {
  const LossLists& l = *state().calc.loss_lists;
  set_el_fe_induction(l.sta_ele_list, l.sta_ele_count, l.rot_ele_list, l.rot_ele_count, sta_sign,
                      rot_sign, i3, i4);
  set_el_magn_induction(rot_sign, i3, i4);
  set_eddy_cu_vpot(l.rot_ele_list, l.rot_ele_count, rot_sign, i3, i4);
  set_eddy_cu_vpot(l.sta_ele_list, l.sta_ele_count, sta_sign, i3, i4);
  set_eddy_cu_vpot(moving.rotor_magnet_els, static_cast<int>(moving.rotor_magnet_els.size()),
                   rot_sign, i3, i4);
  set_eddy_cu_vpot(moving.stator_magnet_els, static_cast<int>(moving.stator_magnet_els.size()),
                   sta_sign, i3, i4);
}

void calc_fe_loss_rotor_pos(const SideLossArgs& a) { side_losses(a, true); }
void calc_fe_loss_stator_pos(const SideLossArgs& a) { side_losses(a, false); }

// The arguments are taken by value, so the caller's indices stay as they were. Since the slot is j
// alone, a later i overwrites the slot; only the grid arrays keep every point.
void sum_rotor_loss_pos(int i, int j, SideLossArgs a) {
  a.ind_i = i;
  a.ind_j = j;
  a.slot = j;
  calc_fe_loss_rotor_pos(a);
  const SideLossTab& t = multiloss_state().rotor;
  GridLosses& g = loss_state().grid;
  g.fe_loss_r_ch.at(i, j) = spectrum_sum(t, j, 1, kSideRegions, true);
  g.fe_loss_r_cw.at(i, j) = spectrum_sum(t, j, 1, kSideRegions, false);
  g.ma_loss_r.at(i, j) = t.magn_loss[static_cast<std::size_t>(j - 1)];
  g.ec_loss_r.at(i, j) = t.ec_loss[static_cast<std::size_t>(j - 1)];
}

void sum_stator_loss_pos(int i, int j, SideLossArgs a) {
  a.ind_i = i;
  a.ind_j = j;
  a.slot = j;
  calc_fe_loss_stator_pos(a);
  const SideLossTab& t = multiloss_state().stator;
  GridLosses& g = loss_state().grid;
  // The yoke has to be the first listed subregion. A side evaluated as a whole is region 1 too, so
  // its entire iron loss lands here and the teeth get 0.
  g.fe_loss_sy_ch.at(i, j) = spectrum_sum(t, j, 1, 1, true);
  g.fe_loss_sy_cw.at(i, j) = spectrum_sum(t, j, 1, 1, false);
  // Every region after the yoke is booked with the teeth, so that no loss is lost.
  g.fe_loss_st_ch.at(i, j) = spectrum_sum(t, j, 2, kSideRegions, true);
  g.fe_loss_st_cw.at(i, j) = spectrum_sum(t, j, 2, kSideRegions, false);
  g.ma_loss_s.at(i, j) = t.magn_loss[static_cast<std::size_t>(j - 1)];
  g.ec_loss_s.at(i, j) = t.ec_loss[static_cast<std::size_t>(j - 1)];
}

}  // namespace quelm::calc
