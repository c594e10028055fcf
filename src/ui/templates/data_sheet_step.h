// The data-sheet step of the template mask: a data sheet (iron-loss, conductor-loss, magnet,
// conductor and FE control data) exchanges its values with the program's data, and every macro
// gets its table entry refreshed from the text catalogue and the argument record.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::ui {

// `makro_data_sheet`: for a data sheet at (group, entry), mode non-zero takes par into the
// program's data, mode 0 returns the program's data in par. Then, for every macro, value
// planes, labels and text lines 1..30 (catalogue lines) and real and integer planes 1..10 of
// (group, entry) are written; the count text lines are left alone. Nothing for a place outside
// 1..30.
void makro_data_sheet(int group, int entry, model::TplPar& par, model::TplGpar& gpar,
                      model::TplIpar& ipar, int mode);

}  // namespace quelm::ui
