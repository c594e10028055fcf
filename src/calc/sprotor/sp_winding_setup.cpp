#include "calc/sprotor/sp_winding_setup.h"

#include <algorithm>
#include <array>
#include <string>

#include "calc/ident/template/ident_wdg_data.h"
#include "model/geometry/coord_helpers.h"
#include "model/windings/wdg_at_point.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_tables.h"

namespace quelm::calc {

namespace sp_winding_setup {

// One coil side at (x, y) in winding `wb` (0: a new one), then the winding's data: current-fed,
// a blank name, the current 0 and `turns` in the winding record. The coil side makes the
// superelement's subregion itself and gives it the winding's colour, so no colour of its own
// is set first: the subregion would show the winding's colour the moment it joins it.
void coil_side(float x, float y, int colour, int dir, float turns, int& wb) {
  int stored = 0;
  model::conv_wdg_dir(2, dir, stored);
  model::def_wdg_at_xy(x, y, wb, colour, 1.0f, 0.0f, stored);
  if (wb <= 0) return;
  model::WdgData d;
  model::manage_wdg_data(1, wb, d);
  d.mask_int(model::kMaskWdgKind) = 1;
  d.mask_text(model::kMaskWdgName) = std::string(17, ' ');
  d.mask_real(model::kMaskValue1) = 0.0f;
  d.mask_real(model::kMaskTurns) = turns;
  model::manage_wdg_data(2, wb, d);
}

// A damper conductor at the point turned by `turn`: a winding of its own, one turn.
void coil_side_turned(const model::SpPoint& p, float turn, int& wb) {
  float r = 0.0f, phi = 0.0f, x = 0.0f, y = 0.0f;
  model::cart_to_pol(p.x, p.y, r, phi);
  model::pol_to_cart(r, phi + turn, x, y);
  coil_side(x, y, 12, 1, 1.0f, wb);
}

void delete_winding(int key) {
  model::WdgData d;
  model::manage_wdg_data(1, key, d);
  model::del_coil_sides(key);
}

}  // namespace sp_winding_setup

int def_series_wdg_sp_rotor(const model::SpRotorCommon& sp, std::vector<std::int32_t>& keys) {
  namespace sws = sp_winding_setup;
  calc::all_wdg_keys(keys);
  for (std::size_t i = 0; i < 3 && i < keys.size(); ++i) sws::delete_winding(keys[i]);
  const float turns =
      static_cast<float>(sp.v.ZN1R) / (2.0f * static_cast<float>(std::max(1, sp.v.AZWEIG)));
  constexpr std::array<int, 6> kDirection = {1, -1, -1, 1, -1, 1};
  const model::PhaseCsPoints& cs = model::windings().phase_cs_points;
  int wb = 0;
  for (std::size_t list = 0; list < 6; ++list) {
    const model::PhaseCsPoints::List& l = cs.lists[list / 2][list % 2];
    const int n = std::min<int>(l.count, model::kMaxPhasePoints);
    for (int k = 0; k < n; ++k) {
      const auto i = static_cast<std::size_t>(k);
      if (l.x[i] == 0.0f) break;  // the end mark
      sws::coil_side(l.x[i], l.y[i], 3, kDirection[list], turns, wb);
    }
  }
  return wb;
}

void def_damper_wdg_sp_rotor(const model::SpRotorCommon& sp, int count,
                             std::vector<std::int32_t>& keys, std::vector<std::int32_t>& new_keys,
                             float turn) {
  namespace sws = sp_winding_setup;
  calc::all_wdg_keys(keys);
  new_keys.clear();
  const int known = std::min<int>(count, static_cast<int>(keys.size()));
  for (int i = 3; i <= known; ++i) sws::delete_winding(keys[static_cast<std::size_t>(i - 1)]);
  const int poles = sp.sp_poles_modelled;
  if (sp.sp_no_damper == 0 && sp.v.N3 != 0) {
    const int n = sp.v.N3 / (2 * sp.v.P);
    if (n < 1) return;
    for (int j = 1; j <= n; ++j)
      for (int i = 1; i <= poles; ++i) {
        const auto at = static_cast<std::size_t>(i + (j - 1) * poles - 1);
        int wb = 0;
        if (at < sp.sp_bar_seeds.size()) sws::coil_side_turned(sp.sp_bar_seeds[at], turn, wb);
        new_keys.push_back(wb);
      }
    return;
  }
  for (int i = 1; i <= poles; ++i)
    for (int k = 1; k <= model::kSpLayerSeeds; ++k) {
      const auto at = static_cast<std::size_t>((i - 1) * model::kSpLayerSeeds + k - 1);
      int wb = 0;
      if (at < sp.sp_sector_seeds.size()) sws::coil_side_turned(sp.sp_sector_seeds[at], turn, wb);
      new_keys.push_back(wb);
    }
}

}  // namespace quelm::calc
