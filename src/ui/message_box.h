// Message boxes in the graphics window.
#pragma once

#include <string_view>

namespace quelm::ui {

// Kinds of `message_n`.
inline constexpr int kBoxNoYesCancel = 1;  // answers 1 No, 2 Yes, 3 Cancel
inline constexpr int kBoxOk = 4;           // answer 1

// Shows the text in a message box with the buttons of the kind; `answer` preselects a button
// and returns the one chosen. The message boxes are not built yet: the preselection is taken
// (kind 4 always answers 1).
void message_n(std::string_view text, int kind, int& answer);

}  // namespace quelm::ui
