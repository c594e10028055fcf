// The iteration controls of the field solution that one script calculation may change for
// itself, put back when it ends: MAXIT, the permeability mode and change limit, and the pass
// count and permeability error of the FE control data.
#pragma once

#include <cmath>

#include "base/program_state.h"
#include "calc/solver/solver_control.h"

namespace quelm::calc {

class SavedIterationControls {
 public:
  SavedIterationControls()
      : maxit_(state().calc.solver->maxit),
        permode_(state().calc.solver->permode),
        maxcop_(state().calc.solver->maxcop),
        iterations_(std::nearbyint(state().calc.fe_contr->num_nonl_it)),
        error_perm_(state().calc.fe_contr->error_perm) {}
  ~SavedIterationControls() {
    SolverControl& sc = *state().calc.solver;
    sc.maxcop = maxcop_;
    sc.maxit = maxit_;
    sc.permode = permode_;
    state().calc.fe_contr->num_nonl_it = iterations_;
    state().calc.fe_contr->error_perm = error_perm_;
  }
  SavedIterationControls(const SavedIterationControls&) = delete;
  SavedIterationControls& operator=(const SavedIterationControls&) = delete;

 private:
  int maxit_;
  int permode_;
  float maxcop_;
  float iterations_;
  float error_perm_;
};

}  // namespace quelm::calc
