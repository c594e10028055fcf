/*
 * Returns the program state's one machine record, so every caller shares changes.
 */
#include "calc/machine_param.h"

#include "app/program_state.h"

namespace quelm::calc {

MachineParam& machine() { return *state().machine; }

}  // namespace quelm::calc
