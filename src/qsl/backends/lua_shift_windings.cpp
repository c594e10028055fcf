#include "qsl/backends/lua_shift_windings.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "calc/multi/phase_wdg_entries.h"
#include "model/db/db_access.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/point_search.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/model_contour.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/winding_drawing.h"
#include "model/windings/phase_wdgs_multi.h"
#include "model/windings/phase_windings.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_selection.h"
#include "model/windings/winding_tables.h"

namespace quelm::qsl {

namespace lua_shift_windings_detail {

constexpr int kTakenApart = 4;
constexpr int kPresent = 8;

// The coil sides of winding `key` taken apart: drawn over, deleted, their superelements free.
void take_apart(int key) {
  std::vector<std::int32_t> srs;
  model::get_wb_sr_list(key, srs);
  for (std::int32_t sr : srs) model::draw_sr_fill(sr, kTakenApart);
  model::clear_wb_sr(key);
  model::change_wb(key, [](model::WbFields& w) { w.first_srkey = 0; });
}

// Coil side at position k of phase p for winding `key` in colour c.
void rebuild_coil_side(const model::PhaseTabs& pt, int p, int k, int key, int c) {
  const model::CoilSideTab& cs = model::windings().coil_sides;
  const auto kk = static_cast<std::size_t>(k);
  const float x = cs.cs_x[kk], y = cs.cs_y[kk];
  model::draw_wdg_fill(key, kPresent);
  int se = 0, missing = 0;
  model::find_se_at_xy(x, y, se, missing);
  model::draw_symbol(x, y, 1, 3);
  se = std::abs(se);
  if (missing != 0 || se == 0) return;
  int sr = 0;
  model::nxt_srkey(sr);
  model::SrFields s;
  s.col = c;
  s.name = "    ";
  s.wbkey = key;
  s.type = model::kWdgWiresCurrent;
  s.nturns = static_cast<int>(pt.turns[static_cast<std::size_t>(p)][kk]);
  s.curdir = pt.dir[static_cast<std::size_t>(p)][kk];
  model::writ_sr(sr, s);
  model::add_sr_to_wb(key, sr);
  int old_sr = 0, wb = 0, se_key = se;
  model::get_upkeys_se(model::kByKey, se_key, old_sr, wb);
  model::move_se_to_sr(old_sr, sr, se);
  model::change_se(se, [&](model::SeFields& f) {
    f.srkey = sr;
    f.col = c;
    f.cond_typ = model::kWdgWiresCurrent;
  });
  model::change_wb(key, [&](model::WbFields& w) {
    w.first_srkey = sr;
    w.nturns = 0.0f;
  });
}

}  // namespace lua_shift_windings_detail

namespace sw = lua_shift_windings_detail;

int lua_shift_windings(float& r, std::string& message) {
  message.clear();
  // The balance flag is only ever set by the preparation: a shift starts from a clear one. A
  // shift that does not take place keeps the flag of the tables it leaves as they were.
  std::int32_t& balanced = model::windings().phase_tabs.balanced;
  const std::int32_t balanced_before = balanced;
  balanced = 0;
  const int prepared = model::def_phase_wdgs(r);
  if (prepared != model::kPhaseDone) balanced = balanced_before;
  if (prepared == model::kPhaseTablesFull) {
    message = model::kPhaseTablesFullText;
    return 1;
  }
  if (prepared == model::kPhaseNoRegion) {
    message = model::kPhaseNoRegionText;
    return 1;
  }
  model::WindingState& ws = model::windings();
  if (prepared != model::kPhaseDone || ws.coil_sides.num_coil_sides == 0) return 0;
  const model::SavedWdgTab& saved = ws.saved;
  if (saved.num_saved_wdgs > 0) {
    model::PhaseTabs& pt = ws.phase_tabs;
    // Sound behaviour: a model without a slot count (wound by hand) moves on by a slot.
    model::shift_phase_tabs(pt, model::phase_shift_layers() == 2 ? 2 : 1);
    for (int i = 0; i < saved.num_saved_wdgs; ++i) {
      sw::take_apart(std::abs(saved.sw_key[static_cast<std::size_t>(i)]));
    }
    std::vector<model::PhaseWdgBuilt> rebuilt;
    int c = 2;
    for (int i = 0; i < saved.num_saved_wdgs; ++i) {
      const int key = std::abs(saved.sw_key[static_cast<std::size_t>(i)]);
      for (int k = 0; k < pt.num_positions; ++k) {
        if (std::abs(pt.wkey[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)]) == key) {
          sw::rebuild_coil_side(pt, i, k, key, c);
        }
      }
      model::change_wb(key, [&](model::WbFields& w) { w.col = c; });
      model::set_wdg_curdens(key, 0);
      rebuilt.push_back({key, c});
      c = model::next_phase_colour(c);
    }
    // The entries of the run follow the shifted windings: keys, kinds and colours.
    calc::publish_phase_windings(rebuilt);
  }
  model::redraw_pictures();
  model::draw_windings(2);
  model::draw_contour(0);
  return 0;
}

}  // namespace quelm::qsl
