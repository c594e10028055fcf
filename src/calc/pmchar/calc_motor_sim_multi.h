// The field step of the motor simulations (the PM synchronous motor simulation and the
// commutator-motor simulation): one multi-position run over the move positions for the
// current setting of the call, its flux linkages turned into induced voltages, the winding-sum
// torque curve, mean torque and ripple, and, with sine currents, Ld, Lq and the magnet flux of
// every angle step in the identification grid.
#pragma once

#include "calc/multirun/multi_run.h"

namespace quelm::calc {

// The words of the step besides the arguments of the multi-position run.
struct MotorSimStep {
  int done = 0;      // out: 1 at the start
  int step = 1;      // in: into both words of the identification state; out: 1 after the run
  int status = 0;    // out: 0
  int run_flag = 0;  // out: the run flag of the multi-position run (`density_files`)
  int error = 0;     // out: the error status of the multi-position run, positive on failure
};

// `calc_motor_sim_multi`: `run` goes to `calc_field_multi` as the caller set it (its
// `periodicity` the step-size flag of the caller), with the winding tables, the current steps,
// the angle steps and the movement of `multi_ctrl`, `multi_wdg_tab` and `machine_param`.
// Nothing is run when no winding has an amplitude. Afterwards `NSTEPS` and the grid current
// count are 1, `num_move_pos` the positions the run stored, and the results of
// `evaluate_motor_sim_run` are in `calc_results().motor_sim` and `ident_grid`; a failed run
// (error above 0) or one of fewer than 3 positions ends right after the run with its time
// recorded. The number of windings of `multi_ctrl` is what the call found on every return,
// and with sine currents so are their phase angles.
void calc_motor_sim_multi(MultiRunArgs& run, MotorSimStep& step,
                          const MultiRunServices& services = {});

// What the step makes of a stored run of n positions (`pos_value`, `flux_grid`,
// `pos_wdg_current`, `pos_torque`, the force grids): the abscissa (continued over the second
// half of a half-period run), the winding-sum curves, the voltage fundamentals, and for sine
// currents the identification grid with the magnet flux and the totals `machine_ld`,
// `machine_lq`. `run_flag` is the run flag of the multi-position run.
void evaluate_motor_sim_run(int positions, int run_flag);

// The Fourier orders asked of the analyses of a run of n curve points: min(nint(n/2 - 1), 100)
// (each analysis lowers the count to at most 50 and keeps it).
[[nodiscard]] int motor_sim_orders(int points);

}  // namespace quelm::calc
