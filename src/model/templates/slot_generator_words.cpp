#include "model/templates/slot_generator_words.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/grf_primitives.h"
#include "model/chains/ndchn_delete.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/point_search.h"
#include "model/draw/coord_axes.h"
#include "model/draw/picture_management.h"
#include "model/templates/machine_restart.h"
#include "model/templates/rotor_fc2_template.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/tpl_param_rec.h"
#include "model/transform/region_deform.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

namespace slot_generator_words {
namespace {

// Iron entries of the reference-region table: code word and class word of the iron.
constexpr std::int32_t kIronRegionCode = 6;
constexpr std::int32_t kIronClass = 4;
// A side block whose first point lies this close to the origin holds no points.
constexpr float kEmptyBlockRadius = 1e-3f;

// The registered air gap of the part built first (`airgap_height_ref` and the bore it keeps in
// the parameter record) goes as one: a bore kept without its height would still move the new
// part's air-gap radius.
void clear_registered_airgap() {
  ndchn_state().tpl.airgap_height_ref = 0.0f;
  state().model.tpl_params->inside_diam = 0.0f;
}

void clear_coil_point_1() {
  CoilRefPoints& refs = windings().coil_ref_points;
  refs.x[0] = refs.y[0] = 0.0f;
}

// The subregion of the element at a model point (0 where there is none).
std::int32_t subregion_at(FloatPoint p) {
  int key = 0, status = 0;
  find_upkeys_at_xy(p.x, p.y, key, status);
  return status == 0 ? key : 0;
}

// The feet of a stator's teeth for the elliptic deformation: the tooth centre line at the slot
// bottom, where the tooth stands on the yoke; the teeth in front of their feet move rigidly.
void slot_teeth_feet(const SlotResultWords& r) {
  if (!r.stator || !r.has_teeth) return;
  add_teeth_feet(slot_nodes_along(r.tooth_node_point, r.start_angle, r.pitch, r.n + 1));
}

}  // namespace
}  // namespace slot_generator_words

int s3_start_up() {
  using namespace slot_generator_words;
  TplGeomState& tpl = ndchn_state().tpl;
  switch_coord_system(kCoordPolar);
  int numel0 = get_numel();
  const bool batch = control().batch_mode != 0;
  const bool no_marker = tpl.stator_rotor_present[0] == 0 && tpl.stator_rotor_present[1] == 0;
  if (numel0 <= 2) {
    tpl.stator_rotor_present = {0, 0};
    tpl.airgap_band_off = 0;
    clear_registered_airgap();
    clear_coil_point_1();
    tpl.coil_ref_saved = 0;
    tpl.airgap_band_flags[0] = tpl.airgap_band_flags[1] = 0;
    if (!batch) tpl.airgap_angle_step = 0.0f;
  } else if (no_marker) {
    clear_coil_point_1();
    tpl.airgap_angle_step = 0.0f;
    if (tpl.airgap_band_off == 0) clear_registered_airgap();
  } else if (starts_new_machine(numel0)) {
    clear_model_mesh();
    grf::g_nop();
    redraw_pictures();
    numel0 = 0;
    tpl.stator_rotor_present = {0, 0};
    tpl.airgap_band_flags[0] = 0;
    // The new machine lays its own band: the old one went with the old machine.
    tpl.airgap_band_off = 0;
    tpl.field_solved_flag = 0;
    clear_registered_airgap();
    clear_coil_point_1();
    tpl.airgap_angle_step = 0.0f;
  }
  return numel0;
}

int s4_start_up() {
  using namespace slot_generator_words;
  TplGeomState& tpl = ndchn_state().tpl;
  switch_coord_system(kCoordPolar);
  tpl.coil_ref_count = 1;
  CoilRefPoints& refs = windings().coil_ref_points;
  refs.x[2] = refs.y[2] = refs.x[3] = refs.y[3] = 0.0f;
  int numel0 = get_numel();
  const bool batch = control().batch_mode != 0;
  if (numel0 > 2) {
    if (starts_new_machine(numel0)) {
      clear_model_mesh();
      redraw_pictures();
      tpl.stator_rotor_present = {0, 0};
      numel0 = 0;
      tpl.field_solved_flag = 0;
      tpl.airgap_band_off = 0;
      clear_registered_airgap();
      clear_coil_point_1();
    }
  } else {
    tpl.stator_rotor_present = {0, 0};
    tpl.airgap_band_off = 0;
    clear_registered_airgap();
    tpl.airgap_band_flags[0] = tpl.airgap_band_flags[1] = 0;
    clear_coil_point_1();
    // A new machine: the coil points an earlier machine saved do not hold for it.
    tpl.coil_ref_saved = 0;
    if (!batch) tpl.airgap_angle_step = 0.0f;
  }
  return numel0;
}

int slot_count_words(int q, int layers, int lcm_cap) {
  MachineParam& machine = *state().base.machine;
  machine.num_pol_pair = std::max(machine.num_pol_pair, 1);
  machine.tot_num_slot = q;
  windings().wdg_layers = layers;
  int lcm = calc_lcm_steps(q, machine.num_pol_pair);
  if (lcm_cap > 0) lcm = std::min(lcm, lcm_cap);
  ndchn_state().tpl.tpl_lcm = lcm;
  return lcm;
}

void slot_period_kind(int n, int q, int numel0, bool by_poles) {
  TplGeomState& tpl = ndchn_state().tpl;
  tpl.period_bcond_kind = n == q ? 100 : 0;
  const int poles = state().base.machine->npols_gen;
  if (by_poles && numel0 > 0 && poles > 0) tpl.period_bcond_kind = poles % 2 != 0 ? 3 : 4;
}

std::vector<std::int32_t> slot_nodes_along(TplPoint from, double start_angle, double step,
                                           int count) {
  std::vector<std::int32_t> keys;
  for (int i = 0; i < count; ++i) {
    const FloatPoint at = turn_point(from, start_angle + static_cast<double>(i) * step);
    FloatPoint p = at;
    int key = 0, status = 0;
    find_nod_near(p.x, p.y, 1.0f, key, status);
    if (status != 0 || key <= 0) continue;
    // The pick reaches far: a position past the end of a part of the circle would find a node
    // of the neighbouring step (the slot axis at the sector's end). Only a node within a
    // quarter step of the position counts.
    const double off = std::remainder(std::atan2(p.y, p.x) - std::atan2(at.y, at.x),
                                       2.0 * kPiDouble);
    if (std::fabs(off) >= 0.25 * std::fabs(step)) continue;
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  }
  return keys;
}

void slot_iron_regions(const SlotResultWords& r) {
  using namespace slot_generator_words;
  SrRefTable& table = ndchn_state().tpl.sr_ref_table;
  const std::size_t first = r.stator ? 1 : 3;
  const FloatPoint tooth = turn_point(r.tooth_seed, r.start_angle);
  const FloatPoint yoke = r.has_yoke ? turn_point(r.yoke_seed, r.start_angle) : FloatPoint{};
  table.entry(first) = {subregion_at(tooth), tooth.x, tooth.y, kIronRegionCode, kIronClass,
                        r.curve_key};
  table.entry(first + 1) = {r.has_yoke ? subregion_at(yoke) : 0, yoke.x, yoke.y,
                            kIronRegionCode, kIronClass, r.curve_key};
  const auto count = static_cast<std::int32_t>(first + 1);
  table.counts = {count, count};
}

void slot_node_lists(const SlotResultWords& r) {
  TplGeomState& tpl = ndchn_state().tpl;
  tpl.tooth_node_list = slot_nodes_along(r.tooth_node_point, r.start_angle, r.pitch, r.n + 1);
  tpl.bore_node_list =
      slot_nodes_along(r.bore_node_point, r.start_angle, r.pitch / 2.0, 2 * r.n + 1);
  if (r.ref_angle_deg != 0.0f) tpl.tooth_node_list.clear();
}

void slot_coil_points(const SlotResultWords& r) {
  using namespace slot_generator_words;
  TplGeomState& tpl = ndchn_state().tpl;
  CoilRefPoints& refs = windings().coil_ref_points;
  // The part's own points in the model: its winding-region seeds, or those the generator wrote.
  std::array<float, 4> own_x = refs.x, own_y = refs.y;
  const std::size_t count = std::min<std::size_t>(r.coil_refs.size(), 4);
  if (count > 0) {
    own_x.fill(0.0f);
    own_y.fill(0.0f);
    for (std::size_t i = 0; i < count; ++i) {
      const FloatPoint p = turn_point(r.coil_refs[i], r.start_angle);
      own_x[i] = p.x;
      own_y[i] = p.y;
    }
  }
  // The side's block holds the part's own points in every case: a stator built after a rotor
  // (or the reverse) is wound from its own slots, whatever the shared cells keep.
  CoilRefPoints::Block& own = r.stator ? refs.stator_block : refs.rotor_block;
  CoilRefPoints::Block& other = r.stator ? refs.rotor_block : refs.stator_block;
  own.x = own_x;
  own.y = own_y;
  if (std::hypot(other.x[0], other.y[0]) < kEmptyBlockRadius) other = CoilRefPoints::Block{};
  const bool kept = r.keep_saved_coils && tpl.coil_ref_saved != 0;
  if (!kept) {
    if (count > 0) {
      refs.x = own_x;
      refs.y = own_y;
      tpl.coil_ref_count = static_cast<std::int32_t>(count);
    }
    if (r.keep_saved_coils) tpl.coil_ref_saved = 1;
  }
  if (r.keep_saved_coils) {
    for (std::size_t i = 0; i < 2; ++i) {
      refs.x_first[i] = refs.x[i];
      refs.y_first[i] = refs.y[i];
    }
  }
}

void slot_side_words(const SlotResultWords& r) {
  TplGeomState& tpl = ndchn_state().tpl;
  // The rotor word first, then the stator word.
  tpl.yoke_arc_nodes[r.stator ? 1 : 0] = r.far_arc_segments * r.n + 1;
  tpl.tpl_last_side = r.stator ? 1 : 2;
  state().base.machine->num_slots_gen = r.n;
}

void slot_result_words(const SlotResultWords& r) {
  slot_iron_regions(r);
  slot_node_lists(r);
  slot_generator_words::slot_teeth_feet(r);
  slot_coil_points(r);
  slot_side_words(r);
}

}  // namespace quelm::model
