// The rotor slot menu of the turbogenerator part (SM_RNEU2): up to five slot kinds, one at a
// time, each with its angle steps, count, wedge, damper and six stacked slot parts. "save"
// takes the kind on the screen into the record and logs its changes in the protocol; the draw
// items build the first slot kinds or the whole rotor; SAVE / RETURN writes the key file.
#pragma once

#include "msk/input_log.h"

namespace quelm::ui {

// The menu; `changed` becomes 1 when a stored value differs from the record's. A draw item
// replaces the model in the database by the drawn geometry: `model_replaced` (when given)
// tells the caller so.
void sm_menu_rneu2(int& changed, bool* model_replaced = nullptr);

// The tables of kind k (1..5): the 29 data entries (entry e at index e - 1; the counts in
// `ints`, the lengths and steps in `reals`) and the last-kind choice (`ints[0]` 1 yes, 2 no;
// texts 2 and 3 the choice list).
struct SmRotorSlotTables {
  msk::FormValues data;
  msk::FormValues last;
};
// Fill: the record's kind k into fresh tables.
SmRotorSlotTables sm_rneu2_fill(int k);
// Check: code 0 (kind k marked entered) or 1 with " none" in `sm_message_line` when every
// length and count is 0; a kind of no slots (entry 2 is 0) is marked not entered.
int sm_rneu2_check(const SmRotorSlotTables& t, int k);
// Store: the choice, then entries 1 to 29 through the change log into kind k of the record.
void sm_rneu2_store(const SmRotorSlotTables& t, int k, int& changed);

}  // namespace quelm::ui
