// The input of the model title (40 characters).
#pragma once

#include <string>

namespace quelm::io {

// Mode 0: edits the TITLE field of the mask on the screen. Other modes: shows the title mask
// MFTITLE over the bottom rows, edits its TITLE field and shows the previous mask again.
void input_title(int mode, std::string& title);

}  // namespace quelm::io
