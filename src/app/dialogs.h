// Questions to the user on the mask screen: the choice dialog and the file selection.
//
// The dialog masks are not built yet: these keep their places in the callers. In an
// unattended run (no one to answer) they answer at once, as the finished dialogs will.
#pragma once

#include <string>
#include <string_view>

namespace quelm {

// Modes of `choice_dialog` and their answers.
inline constexpr int kChoiceNoYes = 1;        // 1 No, 2 Yes
inline constexpr int kChoiceNoYesCancel = 2;  // 1 No, 2 Yes, 3 Cancel
inline constexpr int kChoiceOkCancel = 3;     // 4 OK, 3 Cancel
inline constexpr int kChoiceIndPol = 4;       // 1 "Ind B", 2 "Pol J"

// Asks the question (at most 70 characters) with the buttons of the mode; `answer` preselects
// a button and returns the one chosen. In an unattended run the answer is 1 at once.
void choice_dialog(std::string_view question, int mode, int& answer);

// The file selection for files of the two extensions. Returns the chosen path, the open mode
// (1 an existing file, 2 a new file) and `cancel` non-zero when no file was chosen; sets the
// curve-file form of the curve store to the chosen form (1 binary, 2 text).
void file_select_menu1(std::string& path, std::string_view extension1, std::string_view extension2,
                       int kind, int form, int& open_mode, int& cancel);

}  // namespace quelm
