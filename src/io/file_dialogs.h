// The output-file dialog that proposes a file name and lets the user change it or cancel.
#pragma once

#include <string>
#include <string_view>

namespace quelm::io {

// Proposes `name` for a new file of the extension; on return `name` is the chosen name and
// `status` non-zero when no file is to be written.
void file_save_dialog2(std::string& name, std::string_view extension, int& status);

}  // namespace quelm::io
