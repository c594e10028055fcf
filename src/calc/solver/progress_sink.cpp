/*
 * Gives access to the installed progress sink and gathers the status of a pass from the solver
 * settings, the nonlinear state and the control data.
 */
#include "calc/solver/progress_sink.h"

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/solver/solver_control.h"

namespace quelm::calc {

ProgressSink& progress() { return *state().calc.progress; }

FieldIterValues pass_iteration_values(float watch_mu, float watch_b) {
  const SolverControl& sc = *state().calc.solver;
  const NonlinState& ns = *state().calc.nonlin;
  FieldIterValues v;
  v.it_limit = ns.it_limit;
  v.it_used = ns.it_used;
  v.pass = ns.pass;
  v.watch_element = sc.watch_element;
  v.pass_tol = ns.pass_tol;
  v.relax_fact = sc.relax_fact;
  v.solver_resid = ns.solver_resid;
  // The reported change is `norm`, which depends on the relaxation in force, and not the stopping
  // measure `curve_change`.
  v.reluct_change = ns.norm;
  v.watch_mu = watch_mu;
  v.watch_b = watch_b;
  v.nonlin_flag = control().nonlin_flag;
  v.problem_type = control().problem_type;
  v.maxit = sc.maxit;
  v.maxcop = sc.maxcop;
  return v;
}

}  // namespace quelm::calc
