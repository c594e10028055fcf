// The file selection of the mask screen, and the modes of the choice dialog
// (`choice_dialog`, app/mask_front.h).
//
// The selection mask is not built yet: it keeps its place in the callers and chooses nothing.
#pragma once

#include <string>
#include <string_view>

namespace quelm {

// Modes of `choice_dialog` and their answers.
inline constexpr int kChoiceNoYes = 1;        // 1 No, 2 Yes
inline constexpr int kChoiceNoYesCancel = 2;  // 1 No, 2 Yes, 3 Cancel
inline constexpr int kChoiceOkCancel = 3;     // 4 OK, 3 Cancel
inline constexpr int kChoiceIndPol = 4;       // 1 "Ind B", 2 "Pol J"

// The file selection for files of the two extensions. Returns the chosen path, the open mode
// (1 an existing file, 2 a new file) and `cancel` non-zero when no file was chosen; sets the
// curve-file form of the curve store to the chosen form (1 binary, 2 text).
void file_select_menu1(std::string& path, std::string_view extension1, std::string_view extension2,
                       int kind, int form, int& open_mode, int& cancel);

}  // namespace quelm
