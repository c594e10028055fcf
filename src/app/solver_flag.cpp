/*
 * Keeps the solver choice in the sparse record, storing any value unchecked.
 */
#include "app/solver_flag.h"

#include "app/program_state.h"
#include "calc/sparse_state.h"

namespace quelm {

int get_solver_flag() { return state().sparse->direct_solver; }

void set_solver_flag(int value) { state().sparse->direct_solver = value; }

}  // namespace quelm
