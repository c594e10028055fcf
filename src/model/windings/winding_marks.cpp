/*
 * Two passes over the model database that each rewrite one kind of record: mark_wdg_nodes goes
 * from the windings to their subregions, invert_magnetisation from the superelements to their
 * elements.
 */
#include "model/windings/winding_marks.h"

#include <cstdint>
#include <vector>

#include "model/db/db_elements.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"

namespace quelm::model {

void mark_wdg_nodes() {
  const int windings = get_numwb();
  for (int i = 0; i < windings; ++i) {
    int wb = 0;
    set_wbptr(i == 0 ? 0 : 1, wb);
    // The count only bounds the loop; a key of 0 or below ends the walk early.
    if (wb <= 0) break;
    std::vector<std::int32_t> subregions;
    get_wb_sr(wb, subregions);
    for (std::int32_t sr : subregions) {
      int key = sr;
      SrFields f;
      read_sr(2, key, f);
      if (key <= 0) continue;
      f.type = 2;
      rewr_sr(key, f);
    }
  }
}

void invert_magnetisation() {
  const int count = get_numse();
  for (int i = 0; i < count; ++i) {
    int se = 0;
    set_septr(i == 0 ? 0 : 1, se);
    if (se <= 0) break;
    std::vector<std::int32_t> elements;
    int key = se;
    get_se_ele(2, key, elements);
    for (std::int32_t e : elements) {
      int ek = e;
      EleFields f;
      read_ele_sign(2, ek, f);
      if (ek <= 0) continue;
      // Skipping these keeps a plain 0, where negation would store -0, and saves the rewrite. A
      // second run restores the other elements.
      if (f.mag_1 == 0.0f && f.mag_2 == 0.0f) continue;
      f.mag_1 = -f.mag_1;
      f.mag_2 = -f.mag_2;
      rewr_ele(ek, f);
    }
  }
}

}  // namespace quelm::model
