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

}  // namespace quelm::ui
