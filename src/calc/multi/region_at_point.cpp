/*
 * Finds the element at a point and reports the first owner it has, trying winding, then subregion,
 * then superelement.
 */
#include "calc/multi/region_at_point.h"

#include <cstdlib>

#include "model/db/db_access.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/point_search.h"
#include "model/windings/winding_data.h"

namespace quelm::calc {

void pick_region_at_point(float x, float y, int& kind, int& key, std::string& name, float& turns,
                          int& status) {
  int ele = 0;
  model::find_ele_at_xy(x, y, ele, status);
  // On a miss only the status is set; the other outputs keep the caller's values.
  if (status != 0 || ele == 0) {
    status = 1;
    return;
  }
  int se = 0, sr = 0, wb = 0;
  model::get_upkeys_ele(model::kByKey, ele, se, sr, wb);
  if (wb != 0) {
    model::WbFields w;
    // The magnitude serves the lookups, while the caller gets the signed key: -3 reads winding 3
    // and returns -3.
    int k = std::abs(wb);
    model::read_wb(model::kByKey, k, w);
    kind = 7;
    key = wb;
    name = w.name;
    turns = model::winding_turns_per_side(k);
  } else if (sr != 0) {
    model::SrFields s;
    int k = sr;
    model::read_sr(model::kByKey, k, s);
    kind = 6;
    key = sr;
    name = s.name;
    // A subregion with 0 turns counts as one turn.
    turns = static_cast<float>(s.nturns != 0 ? s.nturns : 1);
  } else if (se != 0) {
    kind = 5;
    key = se;
    name.clear();
    turns = 1.0f;
  } else {
    status = 1;
  }
}

}  // namespace quelm::calc
