// The message panel: a text with a choice among up to ten answers.
#pragma once

#include <string_view>

namespace quelm::msk {

// `mess_mask`: shows `question` and offers the n_choices answer labels (10 characters each, one
// after the other in `labels`); `answer` holds the proposed answer on entry and the chosen one
// on return (1..n_choices; a proposal outside that range counts as 1).
//
// On the mask screen the panel MFMESS lies over the two bottom rows: the text, without its
// trailing blanks and cut to 65 characters, and the answers in the field NUM_<n_choices>; with
// no answers, or more than ten, only the text is shown and the answer stays as corrected. The
// mask before comes back. Without the mask screen (not started, or a quiet run) the text goes
// to the message door's question dialog with the numbered labels after it. A batch run
// (`batch_mode`) keeps the proposal without asking.
void mess_mask(std::string_view question, int n_choices, std::string_view labels, int& answer);

}  // namespace quelm::msk
