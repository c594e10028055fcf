// The output-file dialog that proposes a file name and lets the user change it or cancel.
#pragma once

#include <string>
#include <string_view>

namespace quelm::ui {

// Proposes `name` for a new file of the extension; on return `name` is the chosen name and
// `status` non-zero when no file is to be written.
void file_save_dialog2(std::string& name, std::string_view extension, int& status);

// Output-file dialog: proposes the kind's output directory, the name part of `path` and the
// extension of the output form (form 2 text, any other value binary), stores directories and
// form for the kind (`file_dirs`) and the name part as `model_name`, and returns the full path
// in `path`; open mode -2 when `ask` is 1, else 2; status 0 when a file is to be written.
void file_save_dialog(std::string& path, std::string_view text_extension,
                      std::string_view binary_extension, int kind, int form, int& open_mode,
                      int ask, int& status);

}  // namespace quelm::ui
