#include "ui/pick_entity.h"

#include <cstdlib>

#include "calc/eval/smx_subwindings.h"
#include "model/db/point_search.h"
#include "model/draw/winding_drawing.h"

namespace quelm::ui {

void pick_entity(int kind, int& key, int pick_mode, int display_mode, int& status, int& term) {
  (void)display_mode;
  status = 1;
  float x = 0.0f, y = 0.0f;
  term = 0;
  model::locate_rph(pick_mode, x, y, term);
  if (term == model::kKeyEndPicking) return;
  int found = 1, k = 0;
  switch (kind) {
    case kPickSuperelement:
      model::find_se_at_xy(x, y, k, found);
      k = std::abs(k);
      break;
    case kPickSubregion: model::find_upkeys_at_xy(x, y, k, found); break;
    case kPickWinding: model::find_wb_at_xy(x, y, k, found); break;
    case kPickSubWinding: calc::get_smwdg_at_point(x, y, k, found); break;
    case kPickSmWinding: calc::get_smwdg_key_at_point(x, y, k, found); break;
    default: return;
  }
  if (found != 0 || k == 0) return;
  key = k;
  status = 0;
}

}  // namespace quelm::ui
