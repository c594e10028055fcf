// The solver choice of the run (`direct_solver`): 1 the direct sparse solvers, 0 the own
// iterative and factorising solvers. Start-up stores the command-line choice; some
// calculations force one family for their run and put the saved value back.
#pragma once

namespace quelm {

int get_solver_flag();
void set_solver_flag(int value);

}  // namespace quelm
