// The coil-side table from the windings of the model around a separating radius.
#include "model/windings/coil_centres.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "model/db/db_access.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/draw/draw_primitives.h"
#include "model/geometry/coord_helpers.h"
#include "model/regions/se_label_points.h"
#include "model/regions/slot_search.h"
#include "model/windings/machine_data.h"
#include "model/windings/winding_selection.h"
#include "model/windings/winding_tables.h"
#include "model/windings/winding_data.h"

namespace quelm::model {

namespace coil_centres_detail {

constexpr int kMarkColour = 1;
constexpr int kMarkSymbol = 3;
constexpr float kSameRadius = 0.01f;   // coil sides within 1 % of the outermost share a radius
constexpr float kBelowInner = 0.99f;   // the limit just inside coil sides on one radius

// Silent in batch mode; callers still learn the outcome from their status.
void report(std::string_view text) {
  if (control().batch_mode == 0) write_mess_at(23, 1, 5, text);
}

}  // namespace coil_centres_detail

// Walks winding by winding, so the coil sides of one winding stand next to each other in the
// result. `calc_coil_centres` relies on this when it collects the windings.
std::vector<ModelCoilSide> model_coil_sides() {
  std::vector<ModelCoilSide> seen;
  const int num_windings = get_numwb();
  for (int i = 0; i < num_windings; ++i) {
    WbFields w;
    int wb = 0;
    read_wb(i == 0 ? kFirstRecord : kNextRecord, wb, w);
    std::vector<std::int32_t> subregions;
    get_wb_sr(wb, subregions);
    for (std::int32_t sr : subregions) {
      SrFields s;
      int key = sr;
      read_sr(kByKey, key, s);
      ModelCoilSide side;
      side.wbkey = wb;
      side.srkey = sr;
      side.kind = s.type;
      side.curdir = s.curdir;
      get_sr_centre(sr, side.x, side.y);
      float phi = 0.0f;
      cart_to_pol(side.x, side.y, side.r, phi);
      side.turns = coil_side_turns(w.nturns, s.nturns);
      seen.push_back(side);
    }
  }
  return seen;
}

void get_sr_centre(int srkey, float& x, float& y) {
  std::vector<std::int32_t> superelements;
  int key = srkey;
  const int n = get_sr_se(kByKey, key, superelements);
  x = 0.0f;
  y = 0.0f;
  if (n <= 0) return;
  // x and y come back as sums over the superelements; dividing by n makes them a plain mean. A
  // subregion without superelements has already returned with (0, 0).
  sum_se_areas(srkey, x, y);
  x /= static_cast<float>(n);
  y /= static_cast<float>(n);
}

// The sign of `radius` chooses the side (positive means outside) and its magnitude is the limit.
// The coil sides found can override both, as the cases below show.
float coil_side_limit(float radius, const std::vector<ModelCoilSide>& sides, bool& outer) {
  namespace d = coil_centres_detail;
  outer = radius > 0.0f;
  const float limit = std::fabs(radius);
  if (sides.empty()) return limit;
  float r_min = 1e20f, r_max = 0.0f, r_sum = 0.0f;
  for (const ModelCoilSide& s : sides) {
    r_min = std::min(r_min, s.r);
    r_max = std::max(r_max, s.r);
    r_sum += s.r;
  }
  // Coil sides on different radii: a limit above the innermost one is replaced by the mean radius.
  // With sides at 0.5, 0.5 and 0.8 and a radius of 0.7 the limit becomes 0.6, which leaves the
  // side at 0.8 outside.
  if (r_max - r_min > d::kSameRadius * r_max) {
    if (limit > r_min) {
      outer = true;
      return r_sum / static_cast<float>(sides.size());
    }
  } else if (limit > r_min || radius == 0.0f) {
    outer = true;
    return d::kBelowInner * r_min;
  }
  return limit;
}

int machine_slot_count(int& model_slots) {
  int sections = 1;
  model_sector_count(sections);
  WdgExtent extent;
  get_wdg_extent(control().coord_system == kCoordPolar ? kMachineRotating : kMachineLinearX,
                 extent);
  model_slots = windings().wdg_slot_count;
  // A nonzero `in_slot` takes one slot off the model's count before it is scaled to the machine: 7
  // slots become 6, and with 4 sections the total is 24.
  if (extent.in_slot != 0) --model_slots;
  return model_slots * sections;
}

// Works in two stages: it first gathers and counts the coil sides without touching the tables,
// then clears and refills them. Callers must check `status`, since a refusal keeps the old tables
// while an empty choice leaves them with zero counts.
void calc_coil_centres(float radius, int& status) {
  namespace d = coil_centres_detail;
  status = 0;
  if (get_numwb() == 0) {
    status = 1;
    d::report(" This model has no windings ");
    return;
  }
  MachineParam& mp = *state().base.machine;
  WindingState& ws = windings();
  int slots = 0;
  const int total_slots = machine_slot_count(slots);
  const bool polar = control().coord_system == kCoordPolar;
  const std::vector<ModelCoilSide> seen = model_coil_sides();

  // The coil sides taken and their windings, in the walk's order.
  std::vector<const ModelCoilSide*> taken;
  // Like `taken`, this points into `seen`, which therefore has to stay unchanged until the tables
  // are filled.
  std::vector<const ModelCoilSide*> phases;  // first coil side of each winding taken
  bool outer = radius > 0.0f;
  const float limit = coil_side_limit(radius, seen, outer);
  for (const ModelCoilSide& s : seen) {
    // Both comparisons are strict, so a coil side exactly on the limit is in neither choice.
    if (!((polar && s.r > limit && outer) || (s.r < limit && !outer))) continue;
    taken.push_back(&s);
    // Comparing with the last entry is enough to avoid duplicates, because the sides of a winding
    // are adjacent.
    if (phases.empty() || phases.back()->wbkey != s.wbkey) phases.push_back(&s);
  }
  // Sound behaviour: the directions have room for 100 coil sides; a larger choice would
  // overrun them, so it is refused and the tables stay as they were.
  if (static_cast<int>(taken.size()) > kMaxDirCoilSides) {
    status = kCoilSidesRefused;
    // Written directly and not through `report`, so it also appears in batch mode.
    write_mess_at(23, 1, 5, " More than 100 coil sides in the specified region");
    return;
  }

  CoilSideTab& cs = ws.coil_sides;
  SavedWdgTab& phase_list = ws.saved;
  ws.wdg_layers = 1;
  mp.tot_num_slot = total_slots;
  cs.num_coil_sides = 0;
  mp.num_coil_sides = 0;
  phase_list.num_saved_wdgs = 0;
  if (taken.empty()) {
    status = 1;
    d::report(" No windings found in specified region");
    return;
  }
  // The extent covers all coil sides of the model, not just those taken; it serves only to choose
  // the sorting direction of a linear machine.
  float x_min = 1e20f, x_max = -1e20f, y_min = 1e20f, y_max = -1e20f;
  for (const ModelCoilSide& s : seen) {
    x_min = std::min(x_min, s.x);
    x_max = std::max(x_max, s.x);
    y_min = std::min(y_min, s.y);
    y_max = std::max(y_max, s.y);
  }
  for (const ModelCoilSide* s : taken) {
    const auto c = static_cast<std::size_t>(cs.num_coil_sides++);
    cs.cs_x[c] = s->x;
    cs.cs_y[c] = s->y;
    cs.cs_dir[c] = s->curdir;
    cs.cs_wkey[c] = s->wbkey;
    cs.cs_turns[c] = s->turns;
    draw_symbol(s->x, s->y, d::kMarkColour, d::kMarkSymbol);
  }
  for (const ModelCoilSide* s : phases) {
    WbFields w;
    int wb = s->wbkey;
    // The coil-side entries carry no currents, so the winding record is read again for them.
    read_wb(kByKey, wb, w);
    const auto n = static_cast<std::size_t>(phase_list.num_saved_wdgs++);
    phase_list.sw_key[n] = s->wbkey;
    phase_list.sw_cur1[n] = w.cur_re;
    phase_list.sw_cur2[n] = w.cur_im;
  }
  mp.num_coil_sides = cs.num_coil_sides;
  // Guards the division. 12 coil sides in 6 slots give 2 layers; 4 in 6 would give 0 and are
  // raised to 1.
  if (slots > 0) {
    // Sound behaviour: fewer coil sides than slots (a winding in part of the slots) still make
    // one layer, not none, which would stop the slot shift.
    ws.wdg_layers = std::max(cs.num_coil_sides / slots, 1);
    mp.num_wdg_layers = ws.wdg_layers;
  }

  int order = kMachineRotating;
  if (!polar) {
    const float dx = x_max - x_min, dy = y_max - y_min;
    // The longer extent gives the direction of the row; equal extents name no direction and fall
    // to `kMachineOther`.
    order = dx > dy ? kMachineLinearX : (dy > dx ? kMachineLinearY : kMachineOther);
  }
  // Only the coil-side table is sorted; the list of windings keeps the order of the walk.
  sort_coil_sides(cs, order);
}

}  // namespace quelm::model
