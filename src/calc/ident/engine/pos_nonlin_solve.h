// The field solution of one state of the flux-linkage identification: the magnetostatic field of
// the model as it stands (rotor placed, sources set), solved by nonlinear passes under a
// stopping rule of its own, without mesh refinement.
#pragma once

namespace quelm::calc {

// What one call did, for its caller and the tests.
struct PosNonlinResult {
  int passes = 0;          // passes run (the pass counter of `nonlin_state` at the end)
  float last_tol = 0.0f;   // solver tolerance of the last pass
};

// `calc_field_pos_nonlin`: `status` is cleared before the system is prepared and then holds 0,
// 1 (problem too large, curve not found), or the pass code 301, 303 (reported, the passes go on),
// 306, 308, 309, 310 (the call ends). `slim_flag` non-zero marks the nodes of moving
// superelements first; `show_flag` 1 refreshes the iteration mask after every pass.
//
// Stopping rule: a linear model runs MAXIT passes (one, or two when the solver residual of the
// first exceeds ten times its tolerance); a nonlinear model runs at least four passes, and the
// pass after the permeability change (the unrelaxed one of `nonlin_state`, `curve_change`)
// first falls to `maxcop` is a post-iteration at tolerance
// 2e-6. `maxcop` below 1e-5 becomes 5e-5 (kept); MAXIT raised to 2 is set back to 1.
PosNonlinResult calc_field_pos_nonlin(int& status, int slim_flag, int show_flag);

}  // namespace quelm::calc
