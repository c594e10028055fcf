/*
 * Passes a pointer position to one of the model's point searches, chosen by mode. A subregion
 * request that hits nothing goes on as a superelement search, so one call can run two searches,
 * and status then comes from the second.
 */
#include "calc/fieldplot/entity_at_pointer.h"

#include "base/messages.h"
#include "base/text_helpers.h"
#include "model/db/db_access.h"
#include "model/db/db_relations.h"
#include "model/db/point_search.h"
#include "model/draw/winding_drawing.h"

namespace quelm::calc {

namespace entity_at_pointer {

constexpr std::size_t kBoxTextLength = 60;

void box(std::string_view text) {
  int answer = 1;
  model::message_n_unless_script(blank_pad(text, kBoxTextLength), 4, answer);
}

}  // namespace entity_at_pointer

void find_wdg_at(float x, float y, int key, int& mode, int& wb_key, int& sr_key,
                 std::vector<std::int32_t>& se_keys, int& n_found, int& status) {
  using namespace entity_at_pointer;
  wb_key = sr_key = n_found = 0;
  // One zero entry is kept even when nothing is found, so se_keys[0] stays readable.
  se_keys.assign(1, 0);
  if (key == kPickEndKey) return;
  bool superelement = mode == kPickSuperelement;
  if (mode == 0 || mode == kPickSubregion) {
    int sr = 0;
    model::find_upkeys_at_xy(x, y, sr, status);
    mode = kPickSubregion;
    if (status == 0) {
      sr_key = sr;
      std::vector<std::int32_t> list;
      n_found = model::get_sr_se(model::kByKey, sr, list);
      se_keys = list.empty() ? std::vector<std::int32_t>{0} : list;
      return;
    }
    // Status 1 goes on to the superelement search; any other nonzero status ends the call with
    // mode already 13.
    if (status != 1) return;
    superelement = true;
  }
  if (superelement) {
    int se = 0;
    model::find_se_at_xy(x, y, se, status);
    if (status == 1) {
      box(model::kNoMeshAtPointer);
    } else if (status == 0 && se != 0) {
      se_keys[0] = se;
      n_found = 1;
      mode = kPickSuperelement;
    } else if (status == 0) {
      // The search succeeded without a key, so n_found stays 0 although status is 0; status alone
      // does not prove a hit.
      box(model::kMeshDataError);
    }
    return;
  }
  if (mode == kPickWinding) {
    int wb = 0;
    model::find_wb_at_xy(x, y, wb, status);
    if (status != 0) {
      write_mess("Winding not found at pointer position");
      return;
    }
    wb_key = wb;
    n_found = 1;
  }
}

}  // namespace quelm::calc
