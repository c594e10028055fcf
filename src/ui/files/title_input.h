// The input of the model title (40 characters).
#pragma once

#include <string>

namespace quelm::ui {

// Mode 0: edits the TITLE field of the mask on the screen. Other modes: shows the title mask
// MFTITLE over the bottom rows, edits its TITLE field and shows the previous mask again.
// Without a screen (a quiet run, or the mask library not started) the title stays as it is.
void input_title(int mode, std::string& title);

}  // namespace quelm::ui
