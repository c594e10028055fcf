// Dialogs of the graphics window.
#pragma once

#include <string_view>

namespace quelm::ui {

// Shows a message of up to 90 characters in a message box and waits for it to be
// acknowledged; without a message box (this build, batch runs) the text goes to the message
// line.
void message_ok(std::string_view text);

}  // namespace quelm::ui
