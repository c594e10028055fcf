// The time steps of the own iterative solver: the current formulation (node potentials of
// every skew slice and the winding, ring and bar currents of the groups) and the
// vector-potential formulation (node potentials only, with the eddy currents of the solid
// conductors). Both assemble the symmetric system in the time-step store, tie the sliding
// interface by elimination, solve by conjugate gradients over nonlinear passes with an adaptive
// relaxation of the reluctivities, and control the length of the next step.
#pragma once

#include <string>
#include <vector>

#include "ts/ts_step_direct.h"
#include "ts/ts_wdg_integrals.h"

namespace quelm::ts {

// Step control of the iterative steps: `flag` 0 lets the step be rejected (out 10: rejected,
// repeat with `dt_next`) or lengthened; the current formulation lengthens for 1 as well, the
// vector-potential formulation for negative values; other values switch the control off.
// `dt_next` is pre-set by the caller and receives the proposed next length.
struct TsIterStep {
  int flag = 0;
  float dt_next = 0.0f;
  float dt_used = 0.0f;
  float err = 0.0f;  // relative residual of the predictor (the start of the first solve)
  int passes = 0;
  int cg_iterations = 0;  // of all passes
};

// The winding state the current formulation carries from step to step.
struct TsDcurCarry {
  TsWdgNumbers num;
  TsWdgCurrents cur;
  std::vector<double> rhs_carry;  // right-hand side of the circuit rows, by unknown
  std::vector<double> rhs_new;
};

// `calc_vp_ts`: one step of the current formulation from `x` and `xdot` (`ts_state().n_eq`
// unknowns, replaced by this step's); `step` is the last accepted step, `not_init` 1 for the
// first call after (re)initialisation (it builds the consistent start of the circuit and is
// never rejected). Returns 0, 301 or 303 (the pass messages), 306 (too large), 309 (solver
// failure), or kStatusCircuitRefused for circuits the rows cannot hold; `message` says which.
// A distorted element (303) or a magnet without curve (301) ends the step at once.
[[nodiscard]] int calc_vp_ts(int step, std::vector<double>& x, std::vector<double>& xdot,
                             const TsStepBounds& bounds, double rotor_angle, int not_init,
                             TsIterStep& io, TsDcurCarry& carry, std::string& message);

// `calc_vp_ts_dvp_it`: one step of the vector-potential formulation from `x`, `xdot` and `aux`
// (C x of the last accepted step, zero after a first call). Voltage-fed windings and external
// circuits are refused (kStatusCircuitRefused, pointing to the direct solver or the current
// formulation). Other statuses as `calc_vp_ts`.
[[nodiscard]] int calc_vp_ts_dvp_it(int step, std::vector<double>& x, std::vector<double>& xdot,
                                    std::vector<double>& aux, const TsStepBounds& bounds,
                                    double rotor_angle, int not_init, TsIterStep& io,
                                    std::string& message);

}  // namespace quelm::ts
