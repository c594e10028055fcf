// The editor of a macro's values in its mask (`edit_cad_param`): the value and count fields
// as the display lays them out, edited as one form and stored in the macro tables.
#pragma once

#include <string>

#include "model/templates/param_texts.h"
#include "model/templates/template_args.h"

namespace quelm::ui {

// `edit_cad_param`: lets the user edit the value fields and count fields of the macro at
// (group, entry) in the mask on the screen and stores the values in the macro tables; ierr 0.
void edit_cad_param(int group, int entry, model::TplPar& par, model::TplGpar& gpar,
                    model::TplIpar& ipar, const model::ParamLines& lines, int& nlines, int& ierr);

// `cad_param_mask`: the mask of the macro at (group, entry) loaded again after its run, with
// `heading` as its title and the first `nlines` text lines and values (the results among
// them); the values are edited as one form and kept in the macro tables. In batch mode they
// are only shown.
void cad_param_mask(int group, int entry, model::TplPar& par, const model::ParamLines& lines,
                    const std::string& heading, int nlines);

}  // namespace quelm::ui
