// The parameter set of the template dialog: the set it shows for a macro (`assemble_dialog_set`,
// slot_param_dialog.cpp) and the file pick that reads one (`open_slot_param_file`,
// slot_param_file.cpp). The files themselves are store/modelfile/slot_param_data's.
#pragma once

#include <string>

#include "store/modelfile/slot_param_data.h"

namespace quelm::ui {

using store::SlotParamSet;

// The set the template dialog shows for the macro at (group, entry): the count labels refreshed
// (`store::slot_param_labels`), then the stored values of a recorded macro, the stored set of
// `get_cad_param`, or a cleared set. May set group or entry to 20 (through `get_cad_param`).
void assemble_dialog_set(int& group, int& entry, SlotParamSet& set);

// `open_slot_param_file`: the user picks an existing file with the macro's file ending (a
// second pick with "C" + the rest for an ending that begins with "CAD"), which is read (mode 1,
// both label lengths 53, dimensions 1 to 23 cleared first) and closed. `file_name` returns the
// chosen name. Error flag 0 when a file was read; non-zero when none was chosen or it could not
// be opened (nothing read). Without a screen nobody chooses: the error flag is set at once.
void open_slot_param_file(std::string& file_name, int& group, int& entry, SlotParamSet& set,
                          int& error);

}  // namespace quelm::ui
