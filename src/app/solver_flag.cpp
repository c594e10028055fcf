#include "app/solver_flag.h"

#include "app/program_state.h"
#include "calc/solver_state.h"

namespace quelm {

int get_solver_flag() { return state().solver->direct_solver; }

void set_solver_flag(int value) { state().solver->direct_solver = value; }

}  // namespace quelm
