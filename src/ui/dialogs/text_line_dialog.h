// A one-line text asked in a box of its own on the three bottom rows of the screen (mask
// MFLTEXT), over whatever mask is shown: its top line closes the boxes of that mask.
#pragma once

#include <cstddef>
#include <string>

namespace quelm::ui {

// `input_text_line`: shows `text` in the field TEXT, lets the user edit it and shows the result;
// the text comes back blank-padded (or cut) to `length` characters. The mask on the screen
// before is shown again afterwards. Without a screen the text stays as it was (padded).
void input_text_line(std::string& text, std::size_t length);

}  // namespace quelm::ui
