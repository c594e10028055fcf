/*
 * Lets the user detach the attached curves or look at them with their losses. The choice made on
 * MFMAG decides the path: the reset branch detaches and returns at once, while the display branch
 * fetches one list and passes it to a helper that fills the numbered fields of MFSELMCV. An empty
 * list ends the work early, after the curve flag and the curve records have been cleared.
 */
#include "ui/curves/curve_loss_display.h"

#include <cstddef>
#include <string>

#include "base/messages.h"
#include "model/db/db_curves.h"
#include "model/materials/mc_attach.h"
#include "model/materials/mc_key_curves.h"
#include "model/materials/mc_lookups.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"

namespace quelm::ui {

namespace curve_loss_display {
namespace {

// Two entries of 15 characters each in one string; the choice value is the position of the entry,
// counted from 1.
constexpr std::string_view kActions = " Display        Reset ALL     ";
constexpr int kActionWidth = 15;
constexpr int kActionDisplay = 1;
constexpr int kActionReset = 2;
constexpr int kShownCurves = 8;
constexpr int kNameLength = 25;

void show_curves(const model::McNamesLosses& list) {
  msk::open_mask("MFSELMCV", 0);
  int term = 0, status = 0;
  for (int i = 0; i < kShownCurves && i < list.count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    int key = list.keys[k];
    // A skipped slot keeps its row number, so keys 7, 0, 9 fill KEY1 and KEY3 and leave the second
    // row unfilled.
    if (key <= 0) continue;
    std::string name = list.names[k];
    float loss = list.losses[k];
    const std::string n = std::to_string(i + 1);
    msk::mskint("KEY" + n, msk::kEditShow, key, 0, term, status);
    msk::mskchar("FILE" + n, msk::kEditShow, name, 0, term, status);
    msk::mskreal("LOSS" + n, msk::kEditShow, loss, 0, term, status);
  }
}

}  // namespace
}  // namespace curve_loss_display

void display_mc_losses() {
  using namespace curve_loss_display;
  msk::open_mask("MFMAG", 0);
  int action = kActionDisplay, term = 0, status = 0;
  msk::mskchoice("ACTION", msk::kEditShow, kActions, kActionWidth, 0, action, term, status);
  msk::mskchoice("ACTION", msk::kEditInput, kActions, kActionWidth, 0, action, term, status);
  msk::mskchoice("ACTION", msk::kEditShow, kActions, kActionWidth, 0, action, term, status);
  if (action == kActionReset) {
    model::detach_all_mc();
    return;
  }
  model::McNamesLosses list;
  model::get_mc_names_losses(list, kNameLength);
  if (list.count <= 0) {
    write_mess(" No curves attached!!");
    // The curve counters, as detaching all leaves them.
    model::set_mc_loaded_flag(0);
    model::clear_mc_records();
    return;
  }
  show_curves(list);
  write_mess(" Press <RETURN> to continue!!!");
}

}  // namespace quelm::ui
