// The modes of the choice dialog (`choice_dialog`, app/mask_front.h).
#pragma once

namespace quelm {

// Modes of `choice_dialog` and their answers.
inline constexpr int kChoiceNoYes = 1;        // 1 No, 2 Yes
inline constexpr int kChoiceNoYesCancel = 2;  // 1 No, 2 Yes, 3 Cancel
inline constexpr int kChoiceOkCancel = 3;     // 4 OK, 3 Cancel
inline constexpr int kChoiceIndPol = 4;       // 1 "Ind B", 2 "Pol J"


}  // namespace quelm
