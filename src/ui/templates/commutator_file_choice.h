// The commutator current file (extension cmm) of the commutator-motor simulations chosen in the
// file-selection menu and read.
#pragma once

#include <string>

namespace quelm::ui {

// `select_com_file`: the user picks an existing "cmm" file, which `read_com_file` reads into
// the winding tables of the run. `status` 0 when a file was chosen and read; otherwise
// "File not found" (the menu was left without a file) or the reader's message was shown and
// the status is non-zero. `path`, when given, receives the file chosen.
void select_com_file(int& status, std::string* path = nullptr);

}  // namespace quelm::ui
