#include "app/choice_dialog.h"

#include <string>

#include "app/mask_front.h"
#include "app/program_state.h"
#include "calc/control_state.h"
#include "msk/msk_state.h"

namespace quelm {

void choice_dialog(std::string_view question, int /*mode*/, int& answer) {
  if (answer != kAnswerNo && answer != kAnswerYes) answer = kAnswerNo;
  ProgramState& s = state();
  if (s.control->batch_mode != 0 || s.msk->run_mode == 1) {
    answer = kAnswerNo;
    return;
  }
  // The buttons of the dialog layer: the question stands on the message line and the
  // preselected answer is taken.
  write_mess(std::string(question) + (answer == kAnswerYes ? " ( Yes/No )" : " ( No/Yes )"));
}

}  // namespace quelm
