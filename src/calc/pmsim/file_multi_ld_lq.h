// The section "DQ-Parameter for open Winding Modell" of a PM synchronous motor result file:
// the d/q model at the rated point and, over the identification grid, the d/q parameters,
// the comparison of finite-element and d/q torque and voltage, and the self- and mutual
// inductances of the phase windings.
#pragma once

namespace quelm::calc {

// `file_multi_ld_lq`: on the open result file `unit`, for the peak current per parallel path
// `current` (A; below 1e-6 nothing is written). Reads the machine (`machine_param`: pole pairs,
// parallel windings, iron length in mm, speed, `fc_radius`, movement period, `omega` the
// angular frequency of the run), `multi_ctrl` (linear flag, windings, grid counts, the current
// angle `beta_angle`), the no-load reference (`psi_noload`, `noload_phase`) and the grid
// tables of the motor simulation (`calc_results().motor_sim`) and `ident_grid`. `reluctance_flag` not 0: a rotor without
// magnets, excitation or superelement current. When the grid tables are written, the rated Ld
// and Lq of the whole machine go to `calc_result_values` (ld, lq).
void file_multi_ld_lq(int unit, float current, int reluctance_flag);

// The rated Ld and Lq of the whole machine into `calc_result_values` (ld, lq), for the same
// arguments and under the same conditions as `file_multi_ld_lq` hands them over: where the
// run's grid identifies them. The PM runs call it before their "Machine Data:" section, which
// is written before the d/q section and shows them. False (the values left) otherwise.
bool take_rated_ld_lq(float current, int reluctance_flag);

// The two lines above a comparison table whose "Torque FE" is that of one rotor position: a
// load run of 12 move steps or fewer that kept the rotor and moved the current pattern on slot
// by slot. The d/q section of the motor simulation and the Ld-Lq identification write them.
void write_standing_rotor_note(int unit);

}  // namespace quelm::calc
