#include "msk/message_mask.h"

#include <string>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/messages.h"
#include "base/text_helpers.h"

namespace quelm::msk {

namespace {
constexpr std::size_t kLabelWidth = 10;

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
}  // namespace

void mess_mask(std::string_view question, int n_choices, std::string_view labels, int& answer) {
  if (answer < 1 || answer > n_choices) answer = 1;
  if (control().batch_mode != 0 || n_choices < 1) return;
  // The choices follow the question, numbered as the buttons are.
  std::string text(trimmed(question));
  for (int i = 0; i < n_choices; ++i) {
    const std::size_t at = static_cast<std::size_t>(i) * kLabelWidth;
    const std::string_view label = at < labels.size() ? labels.substr(at, kLabelWidth) : "";
    text += "  (" + std::to_string(i + 1) + ") " + std::string(trimmed(label));
  }
  int chosen = answer;
  choice_dialog(text, numbered_set(n_choices), chosen);
  if (chosen >= 1 && chosen <= n_choices) answer = chosen;
}

}  // namespace quelm::msk
