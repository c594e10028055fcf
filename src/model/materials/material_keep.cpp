/*
 * Copies superelement, element and winding records into lists and later writes them back by key.
 * Keys are gathered in one pass over the record pointer and the records read by key in a second,
 * so the walk does not depend on what the reads do to that pointer.
 */
#include "model/materials/material_keep.h"

#include "model/db/db_access.h"

namespace quelm::model {

KeptMaterials keep_materials() {
  KeptMaterials kept;
  const int n_se = get_numse();
  for (int i = 0; i < n_se; ++i) {
    int se = 0;
    set_septr(i == 0 ? kFirstRecord : kNextRecord, se);
    // A key of 0 or less ends the walk even if the count promised more.
    if (se <= 0) break;
    kept.superelements.emplace_back(se, SeFields{});
  }
  for (auto& [key, fields] : kept.superelements) {
    int se = key;
    read_se(kByKey, se, fields);
    for (const std::int32_t e : se_element_keys(key)) {
      int k = e;
      EleFields f;
      read_ele_sign(kByKey, k, f);
      // An element that cannot be read is left out, so put_back_materials does not write empty
      // fields to it.
      if (k > 0) kept.elements.emplace_back(k, f);
    }
  }
  const int n_wb = get_numwb();
  for (int i = 0; i < n_wb; ++i) {
    int wb = 0;
    set_wbptr(i == 0 ? kFirstRecord : kNextRecord, wb);
    if (wb <= 0) break;
    kept.windings.emplace_back(wb, WbFields{});
  }
  for (auto& [key, fields] : kept.windings) {
    int wb = key;
    read_wb(kByKey, wb, fields);
  }
  return kept;
}

void put_back_materials(const KeptMaterials& kept) {
  // Each record is read before it is rewritten.
  for (const auto& [key, fields] : kept.superelements) {
    int se = key;
    SeFields now;
    read_se(kByKey, se, now);
    rewr_se(se, fields);
  }
  for (const auto& [key, fields] : kept.elements) {
    int k = key;
    EleFields now;
    read_ele_sign(kByKey, k, now);
    rewr_ele(k, fields);
  }
  for (const auto& [key, fields] : kept.windings) {
    int wb = key;
    WbFields now;
    read_wb(kByKey, wb, now);
    rewr_wb(wb, fields);
  }
}

}  // namespace quelm::model
