// The run of the interactive Ld-Lq identification: every armature winding gets the
// identification current, the motion of the run is edited in MFMULTI, the electrical angular
// frequency follows from the speed (those words are calc/ident/dialog/ident_motion's), the torque
// path is kept or defined on the screen (one or two circles of a rotating machine, a polyline
// otherwise; the outer circle becomes the force path), then `calc_ldlq` runs and the table goes
// to the PM-motor characteristics dialog.
#pragma once

#include <functional>
#include <string>

#include "calc/ident/dqgrid/calc_ldlq.h"
#include "ui/identdialog/ident_current_preview.h"
#include "ui/identdialog/ldlq_param_mask.h"

namespace quelm::ui {

// What the dialogue hands its work to: the identification (`calc_ldlq` when empty) and the
// hand-over of the table (`set_ldlq_menu_values` when empty). Tests put stand-ins here.
struct LdlqDialogHooks {
  std::function<void(calc::LdlqRun&, const calc::LdlqServices&)> identify;
  std::function<void()> hand_over;
  std::string poc_file;  // blank: the user selects the current-shape file
};

// The hand-over of the table with the current-step index one above the steps (the zero
// current comes first in the grid); the steps are the same afterwards.
void ldlq_hand_over(const LdlqDialogHooks& hooks);

// The step. `loss_flag` is the loss switch kept at the start of the dialogue. True when the
// identification ran (and the table was handed over); false when no force path of more than
// two points came about.
bool ldlq_motion_run(const LdlqMaskValues& v, const IdentPreview& preview, int loss_flag,
                     std::string& message, const LdlqDialogHooks& hooks);

}  // namespace quelm::ui
