#include "model/windings/phase_windings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "model/db/db_subregions_windings.h"
#include "model/draw/draw_primitives.h"
#include "model/geometry/coord_helpers.h"
#include "model/windings/winding_selection.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

namespace phase_windings_detail {

constexpr float kLayerTest = 2.05f;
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

// Two layers when the first two coil sides lie much closer together than the first and third.
int layer_count(const CoilSideTab& cs) {
  if (cs.num_coil_sides < 3) return 1;
  auto pos = [&cs](std::size_t k) {
    if (control().coord_system != kCoordPolar) return std::hypot(cs.cs_x[k], cs.cs_y[k]);
    float r = 0.0f, phi = 0.0f;
    cart_to_pol(cs.cs_x[k], cs.cs_y[k], r, phi);
    return phi < 0.0f ? phi + kTwoPi : phi;
  };
  const float p1 = pos(0), p2 = pos(1), p3 = pos(2);
  return (p3 - p1) / kLayerTest > p2 - p1 ? 2 : 1;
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
  std::vector<ModelCoilSide> sides;
  int status = choose_coil_sides(radius, sides);
  if (status != kPhaseDone) return status;
  std::vector<std::int32_t> phases;
  for (const ModelCoilSide& c : sides) {
    if (std::find(phases.begin(), phases.end(), c.wbkey) == phases.end()) phases.push_back(c.wbkey);
  }
  std::sort(phases.begin(), phases.end());
  if (static_cast<int>(phases.size()) > kMaxPhaseWdgs ||
      static_cast<int>(sides.size()) > kMaxPhasePositions) {
    pw::tell(" Winding shift: more than 11 phases or 100 coil sides");
    return kPhaseTablesFull;
  }

  WindingState& ws = windings();
  CoilSideTab& cs = ws.coil_sides;
  SavedWdgTab& sw = ws.saved;
  PhaseTabs& pt = ws.phase_tabs;
  // The coil-side table in machine order; the winding key carries the direction as the winding
  // selection signs it.
  cs.num_coil_sides = static_cast<std::int32_t>(sides.size());
  const int shown = control().coord_system == kCoordRz ? 1 : -1;
  for (std::size_t k = 0; k < sides.size(); ++k) {
    const ModelCoilSide& c = sides[k];
    cs.cs_wkey[k] = -shown * (c.curdir < 0 ? -1 : 1) * c.wbkey;
    cs.cs_x[k] = c.x;
    cs.cs_y[k] = c.y;
    cs.cs_turns[k] = c.turns;
  }
  sort_coil_sides(cs, pw::machine_order(sides));
  pt = PhaseTabs{};
  for (std::size_t k = 0; k < sides.size(); ++k) {
    const std::int32_t wb = std::abs(cs.cs_wkey[k]);
    const auto p =
        static_cast<std::size_t>(std::find(phases.begin(), phases.end(), wb) - phases.begin());
    pt.wkey[p][k] = wb;
    pt.dir[p][k] = cs.cs_wkey[k] > 0 ? -shown : shown;
    pt.turns[p][k] = cs.cs_turns[k];
  }
  sw.num_saved_wdgs = static_cast<std::int32_t>(phases.size());
  sw.num_sel_wdgs = 0;
  for (std::size_t p = 0; p < phases.size(); ++p) {
    WbFields w;
    int wb = phases[p];
    read_wb(kByKey, wb, w);
    sw.sw_key[p] = wb;
    sw.sw_cur1[p] = w.cur_re;
    sw.sw_cur2[p] = w.cur_im;
    const auto first = std::find_if(sides.begin(), sides.end(),
                                    [&](const ModelCoilSide& c) { return c.wbkey == wb; });
    sw.sw_type[p] = first->kind;
  }
  pt.num_phases = sw.num_saved_wdgs;
  pt.num_positions = cs.num_coil_sides;
  ws.wdg_layers = pw::layer_count(cs);
  int imbalance = 0;
  for (std::size_t p = 0; p < phases.size(); ++p) {
    int sum = 0;
    for (std::size_t k = 0; k < sides.size(); ++k) sum += pt.dir[p][k];
    imbalance += std::abs(sum);
  }
  pt.balanced = imbalance == 0 ? 1 : 0;
  return kPhaseDone;
}

}  // namespace quelm::model
