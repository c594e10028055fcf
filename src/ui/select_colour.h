// The choice of a drawing colour.
#pragma once

namespace quelm::ui {

// `select_colour`: lets the user choose a drawing colour; `colour` holds the proposal on entry
// and the chosen colour index on return. The colour dialog is not part of this build: the
// colour number 1 to 16 is asked in the COLOUR field of the mask on the screen (shown, edited,
// shown again); the proposal is kept when the mask has no such field or nobody can answer.
void select_colour(int mode, int& colour);

}  // namespace quelm::ui
