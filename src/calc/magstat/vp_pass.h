// One pass of the nonlinear magnetostatic solution and the update of the node potentials.
//
// A level of the iteration begins with the linear pass (geometric element matrices, the
// solution replaces the potentials), continues in increment mode (residual form with the
// tangent term; the solution is a correction added with the driver's relaxation), may switch to
// substitution mode (direct form; the solution replaces the potentials) when the own solver's
// residual grows or after 16, 8, 6, 4 ... passes since the last switch, drops back after one
// substitution pass while few switches were made, and stays in substitution mode from pass 26
// on. With flux-fed windings coupled every pass after the first is a substitution pass. The
// reluctivity relaxation `relax_fact` follows the schedule of the pass count and of the
// oscillation of the reluctivity change.
#pragma once

#include <span>

#include "base/status.h"

namespace quelm::calc {

// Update modes of `upd_node_vp`.
inline constexpr int kUpdIncrement = 1;     // VP += p x, x := VP
inline constexpr int kUpdSubstitute = 2;    // VP := x
inline constexpr int kUpdAverage = 3;       // VP := (VP + x) / 2, x := VP
inline constexpr int kUpdNone = 4;          // potentials unchanged

// `calc_vp_it`: one pass over the numbering of `set_bc_nodes` (NEQNS node equations) with the
// state of `nonlin_state`. `status` becomes -1 (kPassGoOn) when the pass was done, or 301
// (magnet without curve), 303 (negative determinant), 306 (store full or too many equations),
// 308 (no field sources), 309 (solver failure), 310 (zero diagonal), or an unexpected assembly
// or solver status; on every value but -1 the potentials and winding currents stay as they
// were. `pass_relax` is the relaxation of the increment mode. A polar model is solved in x-y.
Status calc_vp_it(float pass_relax);

// A fresh solution's first, linear pass alone: numbers the unknowns (`set_bc_nodes`, NEQNS),
// resets the pass state (pass 0, reluctivity relaxation 0.3, tolerance `pass_tol`, residual
// form, change norm 1) and runs `calc_vp_it` with node relaxation 0.5. Returns its status, or
// 306 when the unknowns do not fit.
[[nodiscard]] int solve_first_pass(float pass_tol);

// `upd_node_vp`: rotates the history of the node potentials of equations 1..nn (the iterate
// before := the previous iterate := VP), applies the mode with the solution x (0-based, x[i-1]
// for equation i) and gives every periodic node its partner's value (negated for an
// anti-periodic one). Mode 4 only rotates.
void upd_node_vp(std::span<double> x, int mode, int nn, float pass_relax);

}  // namespace quelm::calc
