// The button sets and answers of the question dialog (`choice_dialog`, base/messages.h).
#pragma once

namespace quelm {

// Button sets of `choice_dialog`.
inline constexpr int kChoiceNoYes = 1;         // 1 No, 2 Yes
inline constexpr int kChoiceNoYesCancel = 2;   // 1 No, 2 Yes, 3 Cancel
inline constexpr int kChoiceOkCancel = 3;      // 3 Cancel, 4 OK
inline constexpr int kChoiceIndPol = 4;        // 1 "Ind B", 2 "Pol J"
inline constexpr int kChoiceNewExisting = 8;   // 1 "new model", 2 "existing model", 3 "Cancel"
inline constexpr int kChoiceTextOnly = 0;      // only the text
inline constexpr int kChoiceOkOnly = -4;       // 4 OK

// Answers.
inline constexpr int kAnswerNo = 1;
inline constexpr int kAnswerYes = 2;
inline constexpr int kAnswerCancel = 3;
inline constexpr int kAnswerOk = 4;

}  // namespace quelm
