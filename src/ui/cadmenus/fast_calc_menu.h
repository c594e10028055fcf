// The fast calculation menu (`fast_calc_menu`, mask MFCADPAU3, "Fast Calculations"): the
// calculation macros of a machine built from templates (multiple calculation, cogging and load
// torque, motor simulation, no-load voltage, Ld/Lq and flux-linkage identification, losses,
// speed curves, transient short circuit) shown and run by the template dialog, their results
// drawn, and each one appended to the model script while one is requested.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::ui {

// The macro entry a calculation item uses: group 11 with `entry`, or, when the model has an
// excitation winding with current, the current-fed variant of group 16 with `current_entry`.
struct FastCalcMacro {
  int group = 11;
  int entry = 0;
};
FastCalcMacro fast_calc_macro(int entry, int current_entry);

// The menu: `last_item` is the item the cursor starts on (2..20, else 1) and is set by several
// items; `group` and `state` (3: the dialog prepares its values afresh) are handed to the
// template dialog. Returns after items 2, 7, 11, 14 and 20; the script request ends then.
void fast_calc_menu(int& last_item, int& group, int& state, model::TplPar& par,
                    model::TplGpar& gpar, model::TplIpar& ipar);

}  // namespace quelm::ui
