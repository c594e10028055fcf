// Questions with two answers on the mask screen.
#pragma once

#include <string_view>

namespace quelm {

inline constexpr int kAnswerNo = 1;
inline constexpr int kAnswerYes = 2;

// Asks the question with the answers "No" (1) and "Yes" (2) in modes 1 to 3; `answer` holds
// the preselected answer on entry (kept when it is 1 or 2, otherwise 1) and the chosen one on
// return. An unattended run (a script or batch run) asks nothing and answers 1.
void choice_dialog(std::string_view question, int mode, int& answer);

}  // namespace quelm
