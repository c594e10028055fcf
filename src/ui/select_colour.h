// The choice of a drawing colour.
#pragma once

namespace quelm::ui {

// `select_colour`: lets the user choose a drawing colour; `colour` holds the proposal on entry
// and the chosen colour index on return. The colour dialog is not part of this build: the
// proposed colour is taken.
void select_colour(int mode, int& colour);

}  // namespace quelm::ui
