#include "model/windings/phase_windings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/numbers.h"
#include "model/db/db_record_change.h"
#include "model/db/db_subregions_windings.h"
#include "model/draw/draw_primitives.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/point_search.h"
#include "model/windings/phase_wdgs_multi.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_selection.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

namespace phase_windings_detail {

constexpr int kMarkColour = 1;
constexpr int kMarkSymbol = 3;
constexpr int kRow = 23;
constexpr int kAttr = 5;

void tell(const char* text) {
  if (control().batch_mode == 0) write_mess_at(kRow, 1, kAttr, text);
}

// The order of the coil sides along the machine as `sort_coil_sides` takes it: by angle in
// polar models, else along the coordinate the centres spread over more (the rule of
// `calc_coil_centres`).
int machine_order(const std::vector<ModelCoilSide>& sides) {
  if (control().coord_system == kCoordPolar) return kMachineRotating;
  float xmin = std::numeric_limits<float>::max(), xmax = -xmin, ymin = xmin, ymax = -xmin;
  for (const ModelCoilSide& c : sides) {
    xmin = std::min(xmin, c.x);
    xmax = std::max(xmax, c.x);
    ymin = std::min(ymin, c.y);
    ymax = std::max(ymax, c.y);
  }
  const float dx = xmax - xmin, dy = ymax - ymin;
  return dx > dy ? kMachineLinearX : (dy > dx ? kMachineLinearY : kMachineOther);
}

// The coil-side table and phase list of a model that is not polar, as `calc_coil_centres` fills
// them, from the coil sides that `choose_coil_sides` takes across the direction of motion.
// kCoilSidesRefused (tables unchanged) beyond the direction field, 1 when none was taken.
int coil_sides_across_motion(float radius) {
  std::vector<ModelCoilSide> sides;
  if (choose_coil_sides(radius, sides) != kPhaseDone) return 1;
  if (static_cast<int>(sides.size()) > kMaxDirCoilSides) {
    write_mess_at(kRow, 1, kAttr, " More than 100 coil sides in the specified region");
    return kCoilSidesRefused;
  }
  WindingState& ws = windings();
  MachineParam& mp = *state().base.machine;
  CoilSideTab& cs = ws.coil_sides;
  SavedWdgTab& phases = ws.saved;
  int slots = 0;
  mp.tot_num_slot = machine_slot_count(slots);
  cs.num_coil_sides = 0;
  phases.num_saved_wdgs = 0;
  for (const ModelCoilSide& c : sides) {
    const auto k = static_cast<std::size_t>(cs.num_coil_sides++);
    cs.cs_x[k] = c.x;
    cs.cs_y[k] = c.y;
    cs.cs_dir[k] = c.curdir;
    cs.cs_wkey[k] = c.wbkey;
    cs.cs_turns[k] = c.turns;
    if (phases.num_saved_wdgs > 0 &&
        phases.sw_key[static_cast<std::size_t>(phases.num_saved_wdgs - 1)] == c.wbkey)
      continue;
    const WbFields w = read_wb_fields(c.wbkey);
    const auto n = static_cast<std::size_t>(phases.num_saved_wdgs++);
    phases.sw_key[n] = c.wbkey;
    phases.sw_cur1[n] = w.cur_re;
    phases.sw_cur2[n] = w.cur_im;
  }
  mp.num_coil_sides = cs.num_coil_sides;
  ws.wdg_layers = slots > 0 ? std::max(cs.num_coil_sides / slots, 1) : 1;
  if (slots > 0) mp.num_wdg_layers = ws.wdg_layers;
  sort_coil_sides(cs, machine_order(sides));
  return 0;
}

}  // namespace phase_windings_detail

namespace pw = phase_windings_detail;

int choose_coil_sides(float radius, std::vector<ModelCoilSide>& sides, bool tell) {
  sides.clear();
  const int count = get_numwb();
  if (count == 0) {
    if (tell) pw::tell(" This model has no windings ");
    return kPhaseNoWindings;
  }
  const std::vector<ModelCoilSide> all = model_coil_sides();
  if (all.empty()) {
    if (tell) pw::tell(" No windings found in specified region");
    return kPhaseNoneFound;
  }
  // Outside polar models the sides of the air gap lie apart across the direction of motion:
  // the coil sides are told apart by that coordinate (y when they spread along x), and both
  // rules apply. Their distance from the origin would mix in the position along the machine,
  // and with the outer rule missing no coil side could ever be taken there.
  std::vector<ModelCoilSide> across = all;
  if (control().coord_system != kCoordPolar) {
    const bool along_y = pw::machine_order(all) == kMachineLinearY;
    for (ModelCoilSide& c : across) c.r = along_y ? c.x : c.y;
  }
  bool outer = radius > 0.0f;
  const float limit = coil_side_limit(radius, across, outer);
  for (std::size_t k = 0; k < all.size(); ++k) {
    const float r = across[k].r;
    if ((outer && r > limit) || (!outer && r < limit)) sides.push_back(all[k]);
  }
  if (sides.empty()) {
    if (tell) pw::tell(" No windings found in specified region");
    return kPhaseNoneFound;
  }
  for (const ModelCoilSide& c : sides) draw_symbol(c.x, c.y, pw::kMarkColour, pw::kMarkSymbol);
  return kPhaseDone;
}

int def_phase_wdgs(float radius) {
  WindingState& ws = windings();
  MachineParam& mp = *state().base.machine;
  // What a refusal puts back: the tables as they were before the coil sides were taken.
  const PhaseWindingTables kept = PhaseWindingTables::take();
  // The windings this call re-creates; a refusal re-creates none, so that no driver hands an
  // earlier preparation's keys to its run (the model's windings may have changed since).
  ws.phase_tabs.built.clear();
  // Every refusal goes through here: the tables back, no winding named as re-created, and the
  // message unless the coil-side choice has already said why it took none.
  auto refuse = [&](int status, const char* text) {
    kept.put_back();
    ws.phase_tabs.built.clear();
    if (text != nullptr) write_mess_at(pw::kRow, 1, pw::kAttr, text);
    return status;
  };

  // Sound behaviour: beyond polar models the coil-side choice of `calc_coil_centres` knows only
  // the inner rule, and its limit turns to the outer side whenever it moves, so it never takes
  // a coil side there; the coil sides are taken across the direction of motion instead.
  int found = 0;
  if (control().coord_system == kCoordPolar)
    calc_coil_centres(radius, found);
  else
    found = pw::coil_sides_across_motion(radius);
  // The choice has put its message on the row; a choice of none has emptied the coil-side
  // table and the phase list, which would leave the phase rows of an earlier preparation
  // behind them.
  if (found == kCoilSidesRefused) return refuse(kPhaseTablesFull, nullptr);
  if (found != 0) return refuse(kPhaseNoneFound, nullptr);
  const CoilSideTab& cs = ws.coil_sides;
  const SavedWdgTab& phases = ws.saved;
  const int n = cs.num_coil_sides, m = phases.num_saved_wdgs;
  // Sound behaviour: the phase tables hold 11 phases and 100 coil sides; a larger choice is
  // refused instead of overrunning them.
  if (m > kMaxPhaseWdgs || n > kMaxPhasePositions)
    return refuse(kPhaseTablesFull, kPhaseTablesFullText);
  // Sound behaviour: a coil side that could not be put back would leave its phase short of a
  // coil side after the old windings are gone; such a model keeps its windings.
  for (int k = 0; k < n; ++k) {
    const auto c = static_cast<std::size_t>(k);
    int se = 0, missing = 0;
    find_se_at_xy(cs.cs_x[c], cs.cs_y[c], se, missing);
    if (missing != 0 || se == 0)
      return refuse(kPhaseNoRegion, kPhaseNoRegionText);
  }

  PhaseTabs& pt = ws.phase_tabs;
  const std::int32_t balanced = pt.balanced;
  pt = PhaseTabs{};
  pt.balanced = balanced;
  pt.num_phases = m;
  pt.num_positions = n;
  for (int k = 0; k < n; ++k) {
    const auto c = static_cast<std::size_t>(k);
    for (int e = 0; e < m; ++e) {
      const auto row = static_cast<std::size_t>(e);
      if (std::abs(phases.sw_key[row]) != std::abs(cs.cs_wkey[c])) continue;
      pt.wkey[row][c] = cs.cs_wkey[c];
      pt.turns[row][c] = cs.cs_turns[c];
      pt.dir[row][c] = cs.cs_dir[c];
      break;
    }
  }
  if (control().coord_system == kCoordPolar && mp.tot_num_slot > 0)
    pt.slot_pitch_angle = kTwoPi / static_cast<float>(mp.tot_num_slot);
  int imbalance = 0;
  for (int e = 0; e < m; ++e) {
    int sum = 0;
    for (int k = 0; k < n; ++k)
      sum += pt.dir[static_cast<std::size_t>(e)][static_cast<std::size_t>(k)];
    imbalance += std::abs(sum);
  }
  if (imbalance == 0) pt.balanced = 1;

  for (int e = 0; e < m; ++e) {
    int key = std::abs(phases.sw_key[static_cast<std::size_t>(e)]);
    pt.found.push_back(key);
    del_coil_sides(key);
  }
  recreate_phase_windings(false, true);
  return kPhaseDone;
}

}  // namespace quelm::model
