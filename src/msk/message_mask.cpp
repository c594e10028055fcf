#include "msk/message_mask.h"

#include <algorithm>
#include <string>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/log_answers.h"
#include "msk/mask_library.h"
#include "msk/msk_state.h"

namespace quelm::msk {

namespace message_mask {
namespace {

constexpr std::size_t kLabelWidth = 10;
constexpr std::size_t kTextLength = 65;
constexpr int kMaxAnswers = 10;
constexpr int kPanelPlacement = 15;  // the two bottom rows

bool offered(int n_choices) { return n_choices >= 1 && n_choices <= kMaxAnswers; }

// The numbered button set of the question dialog for n choices ("( 1 )" ...); 0 when there is
// none (only the text is shown and the proposal stands).
int numbered_set(int n) {
  switch (n) {
    case 2:
      return -1;
    case 3:
      return -2;
    default:
      return kChoiceTextOnly;
  }
}

// The panel MFMESS over the current mask: the text, and the answers in the field NUM_<n>.
void show_panel(std::string_view question, int n_choices, std::string_view labels, int& answer) {
  std::string kept;
  int kept_placement = 0;
  get_mask_on_screen(kept, kept_placement);
  std::string text = blank_pad(trimmed(question).substr(0, kTextLength), kTextLength);
  open_mask("MFMESS", kPanelPlacement);
  int term = 0, status = 0;
  mskchar("TEXT", kEditShow, text, 0, term, status);
  if (offered(n_choices)) {
    // The answers as the field shows them: n texts of ten characters.
    const std::size_t width = static_cast<std::size_t>(n_choices) * kLabelWidth;
    const std::string answers = blank_pad(labels.substr(0, std::min(labels.size(), width)), width);
    const std::string field = "NUM_" + std::to_string(n_choices);
    for (int mode : {kEditShow, kEditInput, kEditShow})
      mskchoice(field, mode, answers, static_cast<int>(kLabelWidth), 0, answer, term, status);
  }
  open_mask(kept, kept_placement);
}

// Without the mask screen the question goes to the message door, the answers numbered after
// the text as the buttons are.
void ask_through_messages(std::string_view question, int n_choices, std::string_view labels,
                          int& answer) {
  std::string text(trimmed(question));
  if (offered(n_choices)) {
    for (int i = 0; i < n_choices; ++i) {
      const std::size_t at = static_cast<std::size_t>(i) * kLabelWidth;
      const std::string_view label = at < labels.size() ? labels.substr(at, kLabelWidth) : "";
      text += "  (" + std::to_string(i + 1) + ") " + std::string(trimmed(label));
    }
  }
  int chosen = answer;
  choice_dialog(text, offered(n_choices) ? numbered_set(n_choices) : kChoiceTextOnly, chosen);
  if (chosen >= 1 && chosen <= n_choices) answer = chosen;
}

}  // namespace
}  // namespace message_mask

void mess_mask(std::string_view question, int n_choices, std::string_view labels, int& answer) {
  namespace mm = message_mask;
  if (answer < 1 || answer > n_choices) answer = 1;
  if (control().batch_mode != 0) return;
  const MskState& s = *state().msk.masks;
  if (msk_answered() && !s.init_pending) {
    mm::show_panel(question, n_choices, labels, answer);
    return;
  }
  if (n_choices < 1) return;
  mm::ask_through_messages(question, n_choices, labels, answer);
}

}  // namespace quelm::msk
