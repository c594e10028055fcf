// The accessor of the design macros' records.
#include "calc/makro/makro_auto_state.h"

#include "base/program_state.h"

namespace quelm::calc {

MakroAutoState& makro_auto_state() { return *state().calc.makro_auto; }

}  // namespace quelm::calc
