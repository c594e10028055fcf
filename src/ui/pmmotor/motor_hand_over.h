// The hand-over of the motor menu to the macro dialogs: the 3-D field calculation of the
// magnets ("3D-Ber") opened in its group with cleared control words.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::ui {

// `set_3d_calc_menu_values`: the first three words of both control records cleared, then the
// slot-parameter dialog of the group's entry of "3D-Ber" (entry 1 when the group has none) in
// `mode` on the records; the dialog may change `group`.
void set_3d_calc_menu_values(int& mode, int& group, model::TplPar& par, model::TplGpar& gpar,
                             model::TplIpar& ipar);

}  // namespace quelm::ui
