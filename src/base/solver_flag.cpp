/*
 * Both accessors go through the shared control state and keep no copy here.
 */
#include "base/solver_flag.h"

#include "base/program_state.h"
#include "base/control_state.h"

namespace quelm {

int get_solver_flag() { return control().direct_solver; }

void set_solver_flag(int value) { control().direct_solver = value; }

}  // namespace quelm
