// One time step of the vector-potential formulation solved directly: the coupled system of the
// node potentials of every skew slice and, with the LU factorisation, three unknowns per
// circuit winding (current i, winding voltage u, terminal voltage t), integrated over dt by the
// backward difference rule, over nonlinear passes until the reluctivities settle; on the first
// pass the scaled residual of the linear predictor rejects the step (half the length) or
// proposes the next step length.
#pragma once

#include <string>
#include <vector>

namespace quelm::ts {

// The bounds of the step-length control.
struct TsStepBounds {
  float err_min = 0.0f, err_max = 0.0f;
  float dt_min = 0.0f, dt_max = 0.0f;
};

// What a step gives back besides x and xdot.
struct TsStepResult {
  float dt_new = 0.0f;   // step length proposed for the next step
  float dt_used = 0.0f;  // the length of this step
  int repeat = 0;        // 1: rejected, repeat with dt_new
  int passes = 0;        // nonlinear passes made
  float err = 0.0f;      // the scaled residual of the predictor
};

// `calc_vp_ts_dvp`: one step from `x` (the solution of the last step, replaced by this one)
// and `xdot` (its time derivative); the step length is `ts_state().dt`, `step` the number of
// the last accepted step (the length control acts only beyond 2, the induced voltages are
// evaluated only when it is positive), `not_init` 1 until the first solve of a run, the
// rotor angle in radians. Returns 0, 303 (distorted element), 301 (magnet without curve), 306
// (system too large), 309 (solver failure, an entry outside the system or a circuit without
// source; the message says which).
[[nodiscard]] int calc_vp_ts_dvp(int step, std::vector<double>& x, std::vector<double>& xdot,
                                 const std::vector<double>& aux, const TsStepBounds& bounds,
                                 double rotor_angle, int& not_init, TsStepResult& result,
                                 std::string& message);

// `circ_sys_ts_dbl`: the circuit block and the field-circuit couplings into the entry lists
// (scheme 0: backward difference, nothing into the constant right part).
void circ_sys_ts_dbl(int scheme, int n_node, int n_slices);

// The circuits without a current or voltage source (their row t would be empty): the first
// one named in `message`, status 309; else 0.
[[nodiscard]] int ts_check_circuit_sources(std::string& message);

}  // namespace quelm::ts
