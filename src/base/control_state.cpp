#include "base/control_state.h"

#include "base/program_state.h"

namespace quelm::calc {

ControlState& control() { return *state().control; }

}  // namespace quelm::calc
