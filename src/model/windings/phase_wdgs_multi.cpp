#include "model/windings/winding_selection.h"
#include "model/windings/phase_wdgs_multi.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/db/db_access.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/point_search.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/winding_drawing.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

namespace phase_wdgs_multi_detail {

constexpr int kFirstColour = 2;
constexpr int kWdgStateWord = 1;
constexpr const char* kBlankName = "    ";

// The largest peak current of the phases, at least 0: every re-created winding carries it.
float largest_current(const SavedWdgTab& sw, int phases) {
  float imax = 0.0f;
  for (int p = 0; p < phases; ++p) imax = std::max(imax, sw.sw_cur1[static_cast<std::size_t>(p)]);
  return imax;
}

// The phase windings of the tables as new windings, one subregion per coil side; with `marks`
// the direction marks of a winding are drawn after each of its coil sides. Stops at a centre
// outside every superelement.
//
// A row of the tables holds the coil sides of its phase only, so each phase takes the columns
// of its own row. The new key is the old one unless a lower key was free before; then the row
// and the phase list take the new key, so that the next removal finds the winding (comparing
// the new key with the old entries would give the phase no coil sides, or another phase's).
PhaseWdgRebuild recreate(bool marks, bool colour_ses) {
  WindingState& ws = windings();
  PhaseTabs& pt = ws.phase_tabs;
  const CoilSideTab& cs = ws.coil_sides;
  const int phases = std::clamp(pt.num_phases, 0, kMaxPhaseWdgs);
  const int positions = std::clamp(pt.num_positions, 0, kMaxPhasePositions);
  const float imax = largest_current(ws.saved, phases);
  PhaseWdgRebuild out;
  int c = kFirstColour;
  for (int e = 0; e < phases; ++e) {
    const auto row = static_cast<std::size_t>(e);
    int key = 0;
    nxt_wbkey(key);
    WbFields w;
    w.col = c;
    w.name = kBlankName;
    w.word = kWdgStateWord;
    w.cur_re = imax;
    writ_wb(key, w);
    out.windings.push_back({key, c});
    ws.saved.sw_key[row] = key;
    bool first = true;
    for (int k = 0; k < positions; ++k) {
      const auto col = static_cast<std::size_t>(k);
      if (pt.wkey[row][col] == 0) continue;
      pt.wkey[row][col] = pt.wkey[row][col] < 0 ? -key : key;
      int sr = 0;
      nxt_srkey(sr);
      SrFields s;
      s.col = c;
      s.name = kBlankName;
      s.type = kWdgWiresCurrent;
      s.wbkey = key;
      s.curdir = pt.dir[row][col];
      s.nturns = static_cast<int>(pt.turns[row][col]);  // whole turns, toward zero
      writ_sr(sr, s);
      add_sr_to_wb(key, sr);
      if (first) change_wb(key, [&](WbFields& f) { f.first_srkey = sr; });
      first = false;
      int se = 0, missing = 0;
      find_se_at_xy(cs.cs_x[col], cs.cs_y[col], se, missing);
      se = std::abs(se);
      if (missing != 0 || se == 0) {
        out.complete = false;
        pt.built = out.windings;
        return out;
      }
      // The superelement leaves the subregion it was in (the detached coil side, which goes
      // when it is emptied), so that it belongs to one subregion only.
      int old_sr = 0, old_wb = 0, se_key = se;
      get_upkeys_se(kByKey, se_key, old_sr, old_wb);
      move_se_to_sr(old_sr, sr, se);
      change_se(se, [&](SeFields& f) {
        f.srkey = sr;
        if (colour_ses) f.col = c;
      });
      change_wb(key, [](WbFields& f) { f.nturns = 0.0f; });
      if (marks) draw_wdg_polarization(key);
    }
    c = next_phase_colour(c);
  }
  pt.built = out.windings;
  return out;
}

// The slot pitch that one shift moves the current pattern on by.
float shift_step() {
  const int slots = state().base.machine->tot_num_slot;
  if (control().coord_system != kCoordPolar || slots <= 0) return 0.0f;
  return kTwoPi / static_cast<float>(slots);
}

}  // namespace phase_wdgs_multi_detail

namespace pwm = phase_wdgs_multi_detail;

PhaseWdgRebuild recreate_phase_windings(bool marks, bool colour_ses) {
  return pwm::recreate(marks, colour_ses);
}

int next_phase_colour(int c) {
  ++c;
  if (c == 4) c = 5;
  if (c >= 7) c = pwm::kFirstColour;
  return c;
}

void detach_wdg_coil_sides(int& key) {
  if (!db().wb_table.in_use(key)) {
    key = 0;
    return;
  }
  std::vector<std::int32_t> subregions;
  get_wb_sr_list(key, subregions);
  for (std::int32_t sr : subregions) {
    if (!db().sr_table.in_use(sr)) continue;
    change_sr(sr, [](SrFields& s) {
      s.type = kWdgNone;
      s.wbkey = 0;
      s.curdir = 0;
    });
  }
  draw_wdg_fill(key, grf::view().background_colour);
  del_wb_keep_sr(key);
}

void shift_phase_tabs(PhaseTabs& pt, int step) {
  const int n = std::clamp(pt.num_positions, 0, kMaxPhasePositions);
  if (n < 1 || step == 0 || std::abs(step) >= n) return;
  const int phases = std::clamp(pt.num_phases, 0, kMaxPhaseWdgs);
  for (int p = 0; p < phases; ++p) {
    const auto row = static_cast<std::size_t>(p);
    const auto key = pt.wkey[row];
    const auto dir = pt.dir[row];
    const auto turns = pt.turns[row];
    for (int k = 0; k < n; ++k) {
      const auto from = static_cast<std::size_t>(((k + step) % n + n) % n);
      const auto to = static_cast<std::size_t>(k);
      pt.wkey[row][to] = key[from];
      pt.turns[row][to] = turns[from];
      // What wraps round from one end to the other re-enters the other pole: reversed where
      // the phases do not balance within the model.
      const bool wraps = k + step >= n || k + step < 0;
      pt.dir[row][to] = pt.balanced != 1 && wraps ? -dir[from] : dir[from];
    }
  }
}

PhaseWdgRebuild def_phase_wdgs_multi() {
  WindingState& ws = windings();
  const PhaseTabs& pt = ws.phase_tabs;
  if (pt.num_phases < 1) {
    redraw_pictures();
    return {};
  }
  state().base.machine->phase_wdg_step = pwm::shift_step();
  for (int p = 0; p < std::clamp(pt.num_phases, 0, kMaxPhaseWdgs); ++p) {
    int key = std::abs(ws.saved.sw_key[static_cast<std::size_t>(p)]);
    detach_wdg_coil_sides(key);
  }
  PhaseWdgRebuild out = pwm::recreate(false, false);
  if (out.complete) redraw_pictures();
  return out;
}

PhaseWdgRebuild def_phase_wdgs_multi2(bool backward) {
  WindingState& ws = windings();
  PhaseTabs& pt = ws.phase_tabs;
  if (pt.num_phases < 1) return {};
  // Sound behaviour: a two-layer winding of a model without a slot count (wound by hand)
  // moves on by a slot, as the script's winding shift does.
  const int step = phase_shift_layers() == 1 ? 1 : 2;
  shift_phase_tabs(pt, backward ? -step : step);
  for (int p = 0; p < std::clamp(pt.num_phases, 0, kMaxPhaseWdgs); ++p) {
    int key = std::abs(ws.saved.sw_key[static_cast<std::size_t>(p)]);
    del_coil_sides(key);
  }
  return pwm::recreate(true, false);
}

}  // namespace quelm::model
