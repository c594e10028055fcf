// The output-file dialogs that propose a file name and let the user change it or cancel.
#pragma once

#include <string>
#include <string_view>

namespace quelm::io {

// Proposes `name` for a new file of the extension; on return `name` is the chosen name and
// `status` non-zero when no file is to be written.
void file_save_dialog2(std::string& name, std::string_view extension, int& status);

// The selection of an input file of the two extensions: on return `name` is the chosen path,
// `open_mode` 1 for an existing file and 2 for a new one, and `cancel` non-zero when no file
// was chosen.
void file_select_menu1(std::string& name, std::string_view extension_1,
                       std::string_view extension_2, int kind, int form, int& open_mode,
                       int& cancel);

}  // namespace quelm::io
