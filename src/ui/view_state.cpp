/*
 * Hands out the view state that the program state points to.
 */
#include "ui/view_state.h"

#include "app/program_state.h"

namespace quelm::ui {

ViewState& view() { return *state().view; }

}  // namespace quelm::ui
