/*
 * Reaches the rotor identification state through the pointer held in the program state.
 */
#include "calc/rotid/rotid_state.h"

#include "base/program_state.h"

namespace quelm::calc {

RotidState& rotid() { return *state().calc.rotid; }

}  // namespace quelm::calc
