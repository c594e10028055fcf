/*
 * Hands out the control record of whichever state is current.
 */
#include "base/control_state.h"

#include "base/program_state.h"

namespace quelm {

ControlState& control() { return *state().base.control; }

}  // namespace quelm
