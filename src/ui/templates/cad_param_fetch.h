// The working parameter set of a macro (`get_cad_param`): its stored values from the macro
// tables when they are valid, else its own default set, with its heading word.
#pragma once

#include <array>
#include <string>

#include "model/templates/template_args.h"

namespace quelm::ui {

using CadLabels = std::array<std::string, 3>;

// `get_cad_param`: the set of the macro at (group, entry). The title is blank-filled to
// title_len first and then given the block's heading word (cut or blank-padded to title_len);
// labels, set only by the blocks that set them, are blank-padded to labels_len. Outputs a
// block does not name keep the caller's values. A group above 20 is set to 20, else an entry
// above 20 is set to 20, and nothing is fetched. ipar[9] is the line count of `input_text`
// unless the block overwrites it.
void get_cad_param(int& group, int& entry, model::TplPar& par, model::TplGpar& gpar,
                   model::TplIpar& ipar, CadLabels& labels, int labels_len, std::string& title,
                   int title_len);

// The FE control data of the model established once since the program defaults: the first call
// fetches "FE-contr-data" unattended, which lays the FE control defaults over a model that has
// none in its table, and sets `fe_contr_flag`; later calls do nothing, nor does a call on a model
// read from its model file, whose values are the file's. Every road that sets FE control values
// (the field calculation menu, the data sheet, `set_parameters`, the templates that set one, as
// STATOR_4 its air-gap order) calls it before it writes them, and `run_models` before its
// calculation, so the defaults fill only what was not set and never overwrite what was.
void establish_fe_contr_data();

}  // namespace quelm::ui
