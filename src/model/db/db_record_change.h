// Changing one record of the superelement, subregion or winding table in place: the record is
// read by key, changed and rewritten at once (the rewrite always follows its own read). The key
// must name a record in use (the readers stop on a free one).
#pragma once

#include <cstdint>
#include <vector>

#include "model/db/db_elements.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"

namespace quelm::model {

inline SeFields read_se_fields(int se) {
  SeFields f;
  read_se(kByKey, se, f);
  return f;
}

inline SeMechFields read_se_me_fields(int se) {
  SeMechFields f;
  read_se_me(kByKey, se, f);
  return f;
}

inline SrFields read_sr_fields(int sr) {
  SrFields f;
  read_sr(kByKey, sr, f);
  return f;
}

inline WbFields read_wb_fields(int wb) {
  WbFields f;
  read_wb(kByKey, wb, f);
  return f;
}

template <class Change>
void change_se(int se, Change&& change) {
  SeFields f = read_se_fields(se);
  change(f);
  rewr_se(se, f);
}

template <class Change>
void change_se_me(int se, Change&& change) {
  SeMechFields f = read_se_me_fields(se);
  change(f);
  rewr_se_me(se, f);
}

template <class Change>
void change_sr(int sr, Change&& change) {
  SrFields f = read_sr_fields(sr);
  change(f);
  rewr_sr(sr, f);
}

template <class Change>
void change_wb(int wb, Change&& change) {
  WbFields f = read_wb_fields(wb);
  change(f);
  rewr_wb(wb, f);
}

// Reads each element of the superelement in list order, lets `change(element, fields)` change
// it and rewrites it at once.
template <class Change>
void change_se_elements(int se, Change&& change) {
  std::vector<std::int32_t> elements;
  int key = se;
  get_se_ele(kByKey, key, elements);
  for (std::int32_t e : elements) {
    int k = e;
    EleFields f;
    read_ele_sign(kByKey, k, f);
    change(k, f);
    rewr_ele(k, f);
  }
}

}  // namespace quelm::model
