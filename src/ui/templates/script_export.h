// The model script export (`write_cad_param_data_script`): every macro run from the menus is
// appended to the model's script file "<model>n.qsl" in the output directory of the result
// files, so that running the script with `pre_models`, `run_models` and `post_models` builds
// the same model and repeats the same calculations. The first call after a model reset makes
// the file (an existing one is kept as "<model>n.qsl~") and writes its header; the file is
// closed after every call. The state is `script_export_state`
// (model/templates/script_export_state.h).
#pragma once

#include <string_view>

namespace quelm::ui {

// Appends the script text of one run of the macro at (group, entry) of the macro tables. The
// winding-leakage and DXF macros set group and entry to the places their lines are taken
// from. `model_name` names the model (up to 1023 characters); `file_text` is the file that a
// few macros write as a name (the curve file of "input_nl_fe", the DXF file of "dxfscript").
// Nothing is written, and no file is made or left open, for a place outside the tables or for
// a model name of at most one character when the file or its header is still to be written.
// File and model names go into the script as Lua strings (quotes, backslashes and control
// characters escaped). The export changes nothing in the model.
void write_cad_param_data_script(int& group, int& entry, std::string_view model_name,
                                 std::string_view file_text);

// Where the recording of a session ends: a script that began a new model saves it, so that the
// script run by `quelm -b` leaves the model file of the model it built (with blocks appended
// later the model is saved again after them). Nothing for a script that loads its model.
void write_cad_script_end(std::string_view model_name);

}  // namespace quelm::ui
