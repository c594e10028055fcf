// The reactance runs of the salient-pole model (`calc_xd_xq`): the subtransient and transient
// reactances of the d and q axes, saturated and unsaturated, by the pole-pitch turn with frozen
// flux linkages; and the rotor turn in the air gap that they use.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "calc/sprotor/sp_run_services.h"
#include "model/templates/sp_rotor_common.h"

namespace quelm::calc {

// A block of no-load iterations that does not reach the voltage ends after this many passes.
inline constexpr int kSpMaxNoLoadPasses = 50;

// `turn_rotor_sp_rotor`: turns the rotor (everything inside the circle of `radius`) about the
// origin by `angle` (rad). In a one-pole model a turn of 0.99 of the pole pitch or more is made
// in two steps, 0.99 and 0.01 of the angle, so that the rotor arrives one pole pitch on. Status
// of the transformation (0 done).
[[nodiscard]] int turn_rotor_sp_rotor(const model::SpRotorCommon& sp, float radius, float angle);

// The rotor angle (rad) from its built position to the d position, where the d axis stands on
// the axis of phase U (`mag_angle_u` of the reactance runs, over the pole pairs).
float sp_d_axis_turn(const model::SpRotorCommon& sp);
// The radius of the turns: the middle of the air gap at the pole centre.
float sp_turn_radius(const model::SpRotorCommon& sp);

// The working list of the runs: the series winding (key 1), the field winding and the rotor
// windings, from the model's list of `n` windings (phases, field winding, rotor windings).
std::vector<std::int32_t> sp_working_list(const std::vector<std::int32_t>& keys, int n);

// The line voltage of the model from the flux linkage per metre `psi` of the series winding:
// sqrt 3 x 2 pi F1 x (half of it scaled to the 2P poles and the length LI) / sqrt 2.
float sp_line_voltage(const model::SpRotorCommon& sp, float psi);

// The reactance of a run from the series winding's flux linkage per metre and current; the four
// result values (flux linkage and current of the whole machine, ohm, percent of XN).
struct SpReactance {
  float psi = 0.0f, current = 0.0f, x = 0.0f, pct = 0.0f;
};
SpReactance sp_reactance(const model::SpRotorCommon& sp, float psi, float current);

// `calc_xd_xq`: the four blocks that the flags of the input file switch on. (x, y) is handed on
// to the colour plots. On return the model is that of the temporary buffer, the key list and
// its count as on entry.
void calc_xd_xq(model::SpRotorCommon& sp, const SpRunServices& io, float x, float y);

// The progress of step `k` (4 .. 19): the progress file of a script run, then the mark
// "[ 5k%]" at row 24, column 75.
void sp_progress_step(const model::SpRotorCommon& sp, const SpRunServices& io, int k);

// The graphics message line of the runs, padded to 80 characters.
void sp_run_message(std::string_view text);

// One field calculation of the runs; `nonlinear` false: one linear pass. True when solved.
bool sp_solve(bool nonlinear);

// A winding redefined with the wire type (1 current in A, 2 frozen flux linkage per millimetre)
// and its value.
void sp_redefine_winding(int key, int wire_type, float value);

// Flux linkage per metre and current of a winding after a solution.
void sp_winding_flux(int key, float& flux, float& current);

// The model back from the temporary buffer, drawn.
void sp_restore_model(const SpRunServices& io);

}  // namespace quelm::calc
