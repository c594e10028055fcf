// The accessor of the design macros' records.
#include "ui/makro/makro_auto_state.h"

#include "base/program_state.h"

namespace quelm::ui {

MakroAutoState& makro_auto_state() { return *state().ui.makro_auto; }

}  // namespace quelm::ui
