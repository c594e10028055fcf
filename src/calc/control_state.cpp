/*
 * Dereferences the program state's control pointer, which must be set before the first call.
 */
#include "calc/control_state.h"

#include "app/program_state.h"

namespace quelm::calc {

ControlState& control() { return *state().control; }

}  // namespace quelm::calc
