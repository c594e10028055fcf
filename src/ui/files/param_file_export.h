// The export of a macro's parameter set to a text file that the user names.
#pragma once

#include <string>

#include "ui/templates/slot_param_dialog.h"

namespace quelm::ui {

// Writes the parameter set of the macro at (group, entry) of the macro tables as a
// slot-parameter data file. The output-file dialog (text files, ASCII form) proposes `path`
// with the macro's file ending; `path` returns the file written. The file's title record is the
// record name: the file's name (at most 72 characters, "XXX" for a name of one character or
// none), a dot and the ending. Status 0 when the file was written; otherwise the answer that
// left the dialog, or 1 when the file could not be opened: `path` is then as it was passed in
// and nothing is written. `model_name` is the same afterwards; the set's title too.
void read_coord_file(std::string& path, int group, int entry, SlotParamSet& set, int& status);

}  // namespace quelm::ui
