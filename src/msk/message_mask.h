// The question mask: a question with a row of answer choices.
#pragma once

#include <string_view>

namespace quelm::msk {

// `mess_mask`: shows `question` with the n_choices answer labels (10 characters each, one after
// the other in `labels`) and returns the chosen number in `answer` (1..n_choices; an answer
// outside that range on entry counts as 1). The question goes to the question dialog with the
// numbered labels after it; a batch run (`batch_mode`) keeps the preset answer without asking,
// and an answer the dialog gives outside 1..n_choices keeps it too.
void mess_mask(std::string_view question, int n_choices, std::string_view labels, int& answer);

}  // namespace quelm::msk
