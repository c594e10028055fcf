// The blocks of the field-calculation and winding macros, with the FE control defaults. Most
// sets come from the model's machine data, in the units of the parameter lines; a few model
// values they find implausible are corrected in the model (a speed of 0, no pole pairs, no
// move positions).
#include <algorithm>
#include <cmath>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/multi_results.h"
#include "calc/solver/solver_control.h"
#include "model/materials/loss_data.h"
#include "model/regions/superel_state.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/winding_tables.h"
#include "ui/templates/cad_defaults/cad_fetch_blocks.h"

namespace quelm::ui::cad_defaults {

namespace cad_defaults_calc {

MachineParam& machine() { return *state().base.machine; }
calc::MultiCtrl& multi() { return *state().calc.multi_ctrl; }
int coord() { return control().coord_system; }
bool polar() { return coord() == kCoordPolar; }
bool linear() { return coord() == kCoordCartesian || coord() == kCoordRz; }
float magnet_temperature() { return control().ctrl_word_block.real(kWordMagnTemp); }

// The shared derivations of the sets.
// Move action: 1 for a linear model (x-y, r-z), 0 for a polar one; any other system leaves it.
void move_action(FetchCall& c, int k) {
  if (linear()) c.p(k) = 1.0f;
  if (polar()) c.p(k) = 0.0f;
}
// Pole pairs, 1 for none.
float pole_pairs() { return machine().num_pol_pair <= 0 ? 1.0f : real(machine().num_pol_pair); }
// Poles simulated, or the movement period of a linear model.
float poles_or_period() { return linear() ? machine().move_period : real(machine().npols_gen); }
// The speed; 0 becomes 1 in an x-y model and 3000 in a polar one, in the model too.
float speed() {
  MachineParam& m = machine();
  if (m.speed == 0.0f && coord() == kCoordCartesian) m.speed = 1.0f;
  if (m.speed == 0.0f && polar()) m.speed = 3000.0f;
  return m.speed;
}
// The parallel windings as the model holds them. A count of 1 is passed on as 1: the model
// file takes 0 as invalid and the currents are scaled by the count, so no fetch writes 0.
float parallel_windings() { return machine().num_par_wdgs; }
// The move positions; none become 49, in the model too.
void move_positions(FetchCall& c) {
  if (multi().num_move_pos == 0) multi().num_move_pos = 49;
  c.i(1) = multi().num_move_pos;
}
// The pole pitch in degrees.
float pole_pitch() { return machine().num_pol_pair <= 0 ? 360.0f : 360.0f / real(machine().num_pol_pair); }
// The period of the first general value: the movement period (x-y), 0 (r-z), the pole pitch.
float period_word() {
  if (coord() == kCoordCartesian) return machine().move_period;
  if (coord() == kCoordRz) return 0.0f;
  return pole_pitch();
}
// gpar(1..2) of the sets that move along r-z by their second word.
void rz_period_words(FetchCall& c) {
  c.g(1) = coord() == kCoordRz ? 0.0f : pole_pitch();
  c.g(2) = coord() == kCoordRz ? machine().move_period : 0.0f;
}
float force_paths() { return real(state().calc.move_paths->count); }
float force_switch() { return multi().eval_force != 0 ? 1.0f : 0.0f; }

// "mult_cal_fast" and "mult_cal_f_cur".
void multi_position_defaults(FetchCall& c) {
  const MachineParam& m = machine();
  const bool fast = c.is("mult_cal_fast");
  move_action(c, 1);
  c.p(2) = m.arm_length;
  c.p(3) = pole_pairs();
  c.p(4) = poles_or_period();
  c.p(5) = m.skew_angle;
  c.p(6) = real(m.nskew);
  c.p(7) = polar() ? mm(m.fc_radius) : 0.0f;
  c.p(8) = polar() ? (fast ? mm(m.fc_radius2) : 1.0f) : 0.0f;
  c.p(9) = force_paths();
  c.p(10) = multi().fast_current;
  c.p(11) = multi().beta_angle;
  c.p(12) = parallel_windings();
  c.p(13) = 1.0f;
  c.p(14) = 100.0f;
  c.p(15) = 1.0f;
  c.g(1) = period_word();
  c.g(2) = coord() == kCoordRz ? 1.0f : 0.0f;
  c.g(3) = coord() == kCoordRz ? 1.0f : machine().speed;
  move_positions(c);
  c.i(2) = 0;
}

void multi_position_stored(FetchCall& c, bool stored) {
  if (!stored) return;
  const MachineParam& m = machine();
  const bool fast = c.is("mult_cal_fast");
  if (fast) {
    if (polar()) c.p(1) = 0.0f;
    c.p(3) = real(m.num_pol_pair);
    c.p(4) = real(m.npols_gen);
    c.p(7) = mm(m.fc_radius);
    c.p(13) = 1.0f;
    c.p(15) = 1.0f;
  }
  if (coord() == kCoordRz) {
    c.g(1) = 0.0f;
    c.g(2) = m.move_period;
  }
  if (fast && polar() && m.num_pol_pair > 0) c.g(1) = 360.0f / real(m.num_pol_pair);
  c.g(3) = m.speed;
  c.i(1) = c.ivalue(1) != 0 ? c.ivalue(1) : 49;
}

// "psd_psq_fast" and "psd_psq_f_cur": the flux-linkage map.
void flux_map_set(FetchCall& c) {
  const MachineParam& m = machine();
  const calc::IdentGrid& grid = *state().calc.ident_grid;
  c.p(1) = m.arm_length;
  c.p(2) = real(m.num_pol_pair);
  c.p(3) = m.num_pol_pair <= 0 ? 1.0f : real(m.npols_gen);
  c.p(4) = m.speed;
  c.p(5) = m.skew_angle;
  c.p(6) = real(m.nskew);
  c.p(7) = m.num_par_wdgs;
  c.p(8) = mm(m.fc_radius);
  // The ranges are kept as maxiq, miniq, maxid, minid, delta_id, delta_iq.
  c.p(9) = grid.psi_ranges[2];
  c.p(10) = grid.psi_ranges[3];
  c.p(11) = grid.psi_ranges[0];
  c.p(12) = grid.psi_ranges[1];
  c.p(13) = grid.psi_ranges[4];
  c.p(14) = grid.psi_ranges[5];
  c.p(15) = c.is("psd_psq_fast") ? 0.0f : multi().load_ex_cur;
  rz_period_words(c);
  move_positions(c);
  c.i(2) = 0;
}

// "ld_lq_fast" and "ld_lq_f_cur": the d/q inductances.
void dq_set(FetchCall& c) {
  const MachineParam& m = machine();
  move_action(c, 1);
  c.p(2) = m.arm_length;
  c.p(3) = pole_pairs();
  c.p(4) = real(m.npols_gen);
  c.p(5) = m.speed;
  c.p(6) = m.skew_angle;
  c.p(7) = real(m.nskew);
  c.p(8) = multi().fast_current;
  c.p(9) = m.num_par_wdgs;
  c.p(10) = c.is("ld_lq_fast") ? magnet_temperature() : multi().load_ex_cur;
  c.p(11) = mm(m.fc_radius);
  c.p(12) = 2.0f;
  c.p(13) = 2.0f;
  c.p(14) = 0.0f;
  c.p(15) = -40.0f;
  rz_period_words(c);
  move_positions(c);
  c.i(2) = 0;
}

// The general values of the torque and cogging sets, and the one pole of a linear model.
void torque_period_words(FetchCall& c) {
  c.g(1) = period_word();
  c.g(2) = coord() == kCoordRz ? machine().move_period : 0.0f;
  move_positions(c);
  c.i(2) = 0;
  if (linear()) machine().npols_gen = 1;
}

// "torq_calc" and "torq_calc_cur": computed on both branches; a stored set gives only its
// general values and counts from 3 on.
void torque_set(FetchCall& c, bool stored) {
  MachineParam& m = machine();
  if (stored) {
    for (int k = 3; k <= 10; ++k) {
      c.g(k) = c.gvalue(k);
      c.i(k) = c.ivalue(k);
    }
    if (!linear() && !polar()) c.p(1) = c.value(1);
  }
  move_action(c, 1);
  c.p(2) = m.arm_length;
  c.p(3) = pole_pairs();
  c.p(4) = linear() ? m.move_period : real(m.npols_gen);
  c.p(5) = m.skew_angle;
  c.p(6) = real(m.nskew);
  c.p(7) = multi().torq_current;
  c.p(8) = multi().beta_angle;
  c.p(9) = parallel_windings();
  c.p(10) = mm(m.fc_radius);
  c.p(11) = c.is("torq_calc") ? mm(m.fc_radius2) : multi().load_ex_cur;
  c.p(12) = 0.0f;
  c.p(13) = 20.0f;
  c.p(14) = speed();
  for (int k = 15; k <= 30; ++k) c.p(k) = 0.0f;
  torque_period_words(c);
}

// "cogg_calc" and "cogg_calc_cur".
void cogging_set(FetchCall& c) {
  MachineParam& m = machine();
  const bool cur = c.is("cogg_calc_cur");
  c.p(1) = linear() ? 1.0f : 0.0f;
  c.p(2) = m.arm_length;
  c.p(3) = pole_pairs();
  c.p(4) = linear() ? m.move_period : real(m.npols_gen);
  c.p(5) = m.skew_angle;
  c.p(6) = real(m.nskew);
  c.p(7) = cur ? 0.0f : force_switch();
  const bool xy = coord() == kCoordCartesian;
  c.p(8) = xy ? 1.0f : mm(m.fc_radius);
  c.p(9) = xy ? 0.0f : (cur ? multi().load_ex_cur : mm(m.fc_radius2));
  c.p(10) = 0.0f;
  c.p(11) = magnet_temperature();
  c.p(12) = speed();
  c.p(13) = m.num_par_wdgs;
  for (int k = 14; k <= 30; ++k) c.p(k) = cur ? c.value(k) : 0.0f;
  torque_period_words(c);
  if (cur) m.fc_radius2 = 0.0f;
}

// The PM-motor simulations choose the stored set by the pole-pair line.
bool pole_line_is_two(const FetchCall& c) { return c.value(3) == 2.0f; }
bool pole_line_is_hundred(const FetchCall& c) { return c.value(3) == 100.0f; }
bool pole_line_is_zero(const FetchCall& c) { return c.value(3) == 0.0f; }

// Pole pairs and poles simulated of the PM-motor sets, at least 1 each, in the model too.
float pm_pole_pairs() {
  if (machine().num_pol_pair <= 0) machine().num_pol_pair = 1;
  return real(machine().num_pol_pair);
}
float pm_poles_simulated() {
  if (machine().npols_gen <= 0) machine().npols_gen = 1;
  return real(machine().npols_gen);
}

void blank_current_file() {
  model::TemplateState& t = *state().model.templates;
  t.current_file.clear();
  t.result_file.clear();
}

// The part the five derived sets share: lines 2, 6 and 7, the general values and counts.
void pm_common(FetchCall& c) {
  const MachineParam& m = machine();
  c.p(2) = m.arm_length;
  c.p(6) = m.skew_angle;
  c.p(7) = real(m.nskew);
  blank_current_file();
  if (c.is("mot_sym_fast")) return;
  if (c.is("pm_sym_noload")) {
    c.g(1) = coord() == kCoordCartesian ? m.move_period : (coord() == kCoordRz ? 0.0f : real(m.npols_gen));
  } else {
    c.g(1) = coord() == kCoordRz ? 0.0f : pole_pitch();
  }
  c.g(2) = coord() == kCoordRz ? m.move_period : 0.0f;
  move_positions(c);
  c.i(2) = 0;
}

// Lines 8 to 12 of the fast PM-motor sets: force-density switch, current, current angle 0,
// parallel windings, magnet temperature.
void fast_current_lines(FetchCall& c) {
  c.p(8) = force_switch();
  c.p(9) = multi().fast_current;
  c.p(10) = 0.0f;
  c.p(11) = parallel_windings();
  c.p(12) = magnet_temperature();
}

void pm_sym_fast_set(FetchCall& c) {
  const MachineParam& m = machine();
  const bool lin = c.is("pm_sym_fast_lin");
  if (lin) {
    c.p(1) = polar() ? 0.0f : 1.0f;
  } else {
    move_action(c, 1);
  }
  c.p(3) = pm_pole_pairs();
  const float poles = pm_poles_simulated();
  c.p(4) = linear() ? m.move_period : poles;
  c.p(5) = speed();
  fast_current_lines(c);
  c.p(13) = lin ? 1.0f : mm(m.fc_radius);
  c.p(14) = lin ? 1.0f : 0.0f;
  c.p(15) = 1.0f;
  pm_common(c);
}

void mot_sym_fast_set(FetchCall& c) {
  MachineParam& m = machine();
  c.p(1) = 1.0f;
  c.p(3) = pm_pole_pairs();
  c.p(4) = pm_poles_simulated();
  if (m.speed == 0.0f && coord() == kCoordCartesian) m.speed = 1.0f;
  c.p(5) = m.speed;
  fast_current_lines(c);
  c.p(13) = mm(m.fc_radius);
  c.p(14) = 0.0f;
  c.p(15) = 1.0f;
  pm_common(c);
}

void pm_sym_f_cur_set(FetchCall& c) {
  const MachineParam& m = machine();
  move_action(c, 1);
  c.p(3) = real(m.num_pol_pair);
  c.p(4) = poles_or_period();
  c.p(5) = speed();
  c.p(8) = 0.0f;
  c.p(9) = multi().fast_current;
  c.p(10) = multi().beta_angle;
  c.p(11) = parallel_windings();
  c.p(12) = multi().nloa_ex_cur;
  c.p(13) = multi().load_ex_cur;
  c.p(14) = mm(m.fc_radius);
  c.p(15) = 0.0f;
  pm_common(c);
}

void pm_sym_noload_set(FetchCall& c) {
  const MachineParam& m = machine();
  move_action(c, 1);
  c.p(3) = real(m.num_pol_pair);
  c.p(4) = poles_or_period();
  c.p(5) = speed();
  c.p(8) = parallel_windings();
  c.p(9) = multi().load_ex_cur;
  c.p(10) = real(multi().num_ie_steps);
  c.p(11) = mm(m.fc_radius);
  c.p(12) = 1.0f;
  pm_common(c);
}

// A stored PM-motor set: no force-density evaluation and the lines each macro fixes; the pole
// pitch and the move positions from the stored set where it has them.
void pm_stored(FetchCall& c, bool stored) {
  if (!stored) return;
  c.p(8) = 0.0f;
  if (c.is("pm_sym_fast") || c.is("mot_sym_fast")) {
    c.p(10) = 0.0f;
    c.p(14) = 0.0f;
    c.p(15) = 1.0f;
  } else if (c.is("pm_sym_fast_lin")) {
    for (int k : {1, 3, 13, 14, 15}) c.p(k) = 1.0f;
    c.p(10) = 0.0f;
  } else if (c.is("pm_sym_f_cur")) {
    c.p(12) = multi().nloa_ex_cur;
    c.p(13) = multi().load_ex_cur;
    c.p(14) = 0.0f;
    c.p(15) = 1.0f;
  }
  if (c.is("mot_sym_fast")) {
    multi().num_move_pos = 0;
    return;
  }
  if (c.is("pm_sym_fast_lin") || c.value(1) > 0.0f) c.g(1) = c.value(4);
  const bool none = multi().num_move_pos == 0;
  c.i(1) = c.ivalue(1) != 0 ? c.ivalue(1) : (none ? 49 : multi().num_move_pos);
  if (none) multi().num_move_pos = 49;
}

// "pm_sym_loss".
void pm_loss_defaults(FetchCall& c) {
  MachineParam& m = machine();
  move_action(c, 1);
  c.p(2) = m.arm_length;
  c.p(3) = pole_pairs();
  if (m.num_pol_pair == 0) m.num_pol_pair = 1;
  c.p(4) = real(m.npols_gen);
  c.p(5) = speed();
  c.p(6) = 1.0f;
  c.p(7) = parallel_windings();
  c.p(8) = mm(m.fc_radius);
  c.p(9) = magnet_temperature();
  c.p(10) = m.winding_temp;
  c.g(1) = pole_pitch();
  c.g(2) = 0.0f;
  move_positions(c);
}

void pm_loss_stored(FetchCall& c, bool stored) {
  if (!stored) return;
  MachineParam& m = machine();
  c.p(6) = 1.0f;
  c.g(2) = 0.0f;
  move_positions(c);
  if (c.value(3) > 0.0f) {
    c.g(1) = 360.0f / c.value(3);
    return;
  }
  // A stored set without pole pairs falls back on a set of its own.
  constexpr int kZeros[] = {1, 7, 8, 11, 12};
  for (int k : kZeros) c.p(k) = 0.0f;
  c.p(2) = m.arm_length;
  c.p(3) = 1.0f;
  c.p(4) = 1.0f;
  c.p(5) = speed();
  c.p(9) = 20.0f;
  c.p(10) = 20.0f;
  c.g(1) = 360.0f;
  state().model.fe_loss->loss_arm_length = m.arm_length;
}

// "shortcircuit": the end-winding inductance stored or from the windings, the rest from the
// model on every fetch (the speed as its magnitude); the external inductance is the caller's.
// The machine's own resistance, Ld, Lq (first angle step) and magnet flux (RMS) are those of
// the identification at its current step (the first when none is set, which becomes the step,
// and the number of current steps); a model not identified yet, or a run without a
// resistance, keeps the values entered.
void short_circuit_set(FetchCall& c, bool) {
  const MachineParam& m = machine();
  calc::MultiCtrl& mc = multi();
  if (mc.n_cur == 0) mc.n_cur = 1;
  // The short circuit is run at that one step, along the machine's movement: linear in a
  // cartesian or r-z model, rotating in a polar one.
  mc.nsteps = mc.n_cur;
  mc.linear_flag = linear() ? 1 : 0;
  const auto step = static_cast<std::size_t>(std::clamp(mc.n_cur, 1, calc::kMaxGridCurrents) - 1);
  const calc::IdentGrid& grid = *state().calc.ident_grid;
  if (grid.ld[step][0] != 0.0f || grid.lq[step][0] != 0.0f) {
    const float resistance = state().calc.result_values->resistance;
    if (resistance != 0.0f) c.p(1) = resistance;
    c.p(2) = grid.ld[step][0];
    c.p(3) = grid.lq[step][0];
    c.p(6) = std::fabs(grid.magnet_flux[step]) / std::sqrt(2.0f);
  }
  c.p(4) = c.value(4) != 0.0f ? c.value(4) : end_winding_inductance();
  c.p(7) = m.arm_length;
  c.p(8) = std::fabs(grid.currents[step]);
  c.p(9) = multi().beta_angle;
  c.p(10) = std::fabs(m.speed);
  c.p(11) = real(m.num_pol_pair);
  c.p(12) = 3.0f;
  c.p(13) = 1.0f;
  c.p(14) = 0.1f;
  c.p(15) = mm(m.fc_radius);
  c.p(16) = m.num_par_wdgs;
  c.p(17) = state().calc.fe_contr->allow_demagn;
  c.p(18) = 0.0f;
}

// The FE control defaults, into par and into the model.
void fe_control_defaults(FetchCall& c) {
  ProgramState& s = state();
  calc::FeContrData& fc = *s.calc.fe_contr;
  calc::SolverControl& solver = *s.calc.solver;
  const float outside = s.model.superel->move_outside != 0 ? 1.0f : 0.0f;
  const float set[18] = {95, 0, 2.4f, outside, 1, 0, 1, 1, 20, 0, fc.st_size_move, 300, 1, 0.001f,
                         0, 0, 1, 0};
  for (int k = 1; k <= 18; ++k) c.p(k) = set[k - 1];
  fc.hc_min = 95.0f;
  fc.fline_dens = 1.0f;
  fc.con_hdcopy = 0.0f;
  fc.b_max = 2.4f;
  s.model.fe_loss->basind[model::kColourScaleMax] = fc.b_max;  // the colour scale in use
  fc.b_min = outside;
  fc.allow_draw = 1.0f;
  fc.num_flines = 20.0f;
  fc.num_nonl_it = 300.0f;
  solver.maxit = 300;
  fc.perm_mode = 1.0f;
  solver.permode = 1;
  fc.error_perm = 0.001f;
  solver.maxcop = 1.0e-5f;
  fc.allow_demagn = 0.0f;
  fc.el_order_ag = 1.0f;
}

// The first block of "Gen_winding", where the FE control data are established once per model.
void winding_and_fe_control(FetchCall& c, bool) {
  if (c.is("Gen_winding")) {
    c.set_title("Windings parameter:");
    return;
  }
  c.set_title("FE-Data");
  c.set_title("FE-contr-data");
  // The defaults are for a model that has no FE control data: none established (by a fetch
  // or a script) or read from its model file, and no stored set. A stored demagnetisation
  // limit of 0 is a limit as any other once the data are there.
  const bool established = control().fe_contr_flag != 0;
  control().fe_contr_flag = 1;
  if (!established && !(std::fabs(c.value(1)) > 0.0f)) fe_control_defaults(c);
}

bool model_has_slots(const FetchCall&) { return machine().tot_num_slot > 0; }

void winding_defaults(FetchCall& c) {
  MachineParam& m = machine();
  model::WdgGenState& gen = model::windings().gen;
  const float slots = std::fabs(real(m.num_slots_gen));
  const float set[15] = {12,   real(2 * m.num_pol_pair), 3, 1, 20, 1, 3, slots, 1, 1, 1,
                         real(gen.wdg_location), 0, gen.dq_offset, real(m.npols_gen)};
  for (int k = 1; k <= 15; ++k) c.p(k) = set[k - 1];
  for (int k = 1; k <= 3; ++k) c.i(k) = 0;
  // The winding generator starts from the same set.
  m.tot_num_slot = 12;
  gen.num_phases = 3;
  m.num_wdg_layers = 1;
  gen.num_wires = 20;
  gen.current = 1.0f;
  gen.coil_span = 3;
  gen.mat_type = 1;
  gen.wind_type = 1;
  gen.win_asym = 1.0f;
  gen.curr_inp = 1;
  model::TplParamRec& r = *state().model.tpl_params;
  r.wind_type = 1.0f;
  r.winding_word = 1.0f;
  r.tot_num_slot = 12.0f;
  r.num_wires = 20.0f;
  r.num_slots = slots;
  r.num_phases = 3.0f;
  r.num_layers = 1.0f;
  r.mat_type = 1.0f;
  r.current = 1.0f;
  r.coil_span = 3.0f;
}

void winding_stored(FetchCall& c, bool stored) {
  if (!stored) return;
  if (c.p(3) == 0.0f) c.p(3) = 3.0f;
  if (c.p(4) == 0.0f) c.p(4) = 1.0f;
  if (c.p(7) == 0.0f) c.p(7) = real(model::windings().gen.coil_span);
  c.p(8) = std::fabs(real(machine().num_slots_gen));
  for (int k = 9; k <= 12; ++k) c.p(k) = 1.0f;
  c.p(13) = 0.0f;
}

void commutator_defaults(FetchCall& c) {
  model::WindingState& w = model::windings();
  const float set[15] = {1, 1, 1, 1, 2, real(w.cmm.num_slots), 8, 1, 0.1f,
                         real(w.gen.wind_type), 1, 0, 0, 0, 0};
  for (int k = 1; k <= 15; ++k) c.p(k) = set[k - 1];
  for (int k = 1; k <= 3; ++k) {
    c.g(k) = 0.0f;
    c.i(k) = 0;
  }
  w.cmm.wdg_kind = 1;
  w.cmm.plex_lap = 1;
  w.cmm.plex_wave = 1;
  w.cmm.progression = 1;
  w.cmm.fe_slots = 8;
  w.gen.num_wires = 1;
  w.cmm.current = 0.1f;
  w.cmm.coil_sides = 1.0f;
  w.cmm.pitch_fact = 0.0f;
  w.cmm.dc_ac = 0;
}

void zero_counts(FetchCall& c) {
  for (int k = 1; k <= 3; ++k) c.i(k) = 0;
}

constexpr float kOutFileCleared[30] = {};
constexpr float kGenCmm[] = {1, 1, 0, 0, 0, 0};
constexpr float kGenPocfile[] = {1, 0, 0, 0, 3, 0};

constexpr FetchBlock kBlocks[] = {
    {.names = {"mult_cal_fast"}, .title = "mult_cal_fast", .test = 4, .kind = SetKind::Partial,
     .derive = multi_position_defaults, .then = multi_position_stored},
    {.names = {"mult_cal_f_cur"}, .title = "mult_cal_f_cur", .test = 4, .kind = SetKind::Partial,
     .derive = multi_position_defaults, .then = multi_position_stored},
    {.names = {"psd_psq_fast", "psd_psq_f_cur"}, .kind = SetKind::Partial, .derive = flux_map_set,
     .then = own_name_title},
    {.names = {"ld_lq_fast", "ld_lq_f_cur"}, .title = "ld_lq_fast", .kind = SetKind::Partial,
     .derive = dq_set},
    {.names = {"torq_calc"}, .title = "torq_calc", .test = 4, .copy = Copy::Nothing,
     .kind = SetKind::None, .then = torque_set},
    {.names = {"torq_calc_cur"}, .title = "torq_calc_cur", .test = 4, .copy = Copy::Nothing,
     .kind = SetKind::None, .then = torque_set},
    {.names = {"cogg_calc"}, .title = "cogg_calc", .kind = SetKind::Partial, .derive = cogging_set},
    {.names = {"cogg_calc_cur"}, .title = "cogg_calc_cur", .kind = SetKind::Partial,
     .derive = cogging_set},
    {.names = {"pm_sym_noload"}, .title = "pm_sym_noload", .decide = pole_line_is_zero,
     .kind = SetKind::Partial, .derive = pm_sym_noload_set, .then = pm_stored},
    {.names = {"mot_sym_fast"}, .title = "mot_sym_fast", .decide = pole_line_is_two,
     .kind = SetKind::Partial, .derive = mot_sym_fast_set, .then = pm_stored},
    {.names = {"pm_sym_fast"}, .title = "pm_sym_fast", .decide = pole_line_is_two,
     .kind = SetKind::Partial, .derive = pm_sym_fast_set, .then = pm_stored},
    {.names = {"pm_sym_fast_lin"}, .title = "pm_sym_fast_lin", .decide = pole_line_is_two,
     .kind = SetKind::Partial, .derive = pm_sym_fast_set, .then = pm_stored},
    {.names = {"pm_sym_f_cur"}, .title = "pm_sym_f_cur", .decide = pole_line_is_hundred,
     .kind = SetKind::Partial, .derive = pm_sym_f_cur_set, .then = pm_stored},
    {.names = {"pm_sym_loss"}, .title = "pm_sym_loss", .test = 4, .kind = SetKind::Partial,
     .derive = pm_loss_defaults, .then = pm_loss_stored},
    {.names = {"gen_out_file"}, .title = "gen_out_file", .test = 4, .copy = Copy::Par,
     .kind = SetKind::Partial, .par = kOutFileCleared},
    {.names = {"shortcircuit"}, .title = "shortcircuit", .kind = SetKind::None,
     .then = short_circuit_set},
    {.names = {"Gen_winding", "FE-contr-data"}, .kind = SetKind::None,
     .then = winding_and_fe_control},
    {.names = {"Gen_winding"}, .title = "Gen_winding", .decide = model_has_slots,
     .kind = SetKind::Partial, .derive = winding_defaults, .then = winding_stored},
    {.names = {"GEN_CMM_WDG"}, .title = "GEN_CMM_WDG", .test = 1, .kind = SetKind::Partial,
     .derive = commutator_defaults},
    {.names = {"GEN_CMM"}, .title = "GEN_CMM", .kind = SetKind::Partial, .par = kGenCmm,
     .derive = zero_counts},
    {.names = {"gen_pocfile"}, .title = "gen_pocfile", .kind = SetKind::Partial,
     .par = kGenPocfile, .derive = zero_counts},
};

}  // namespace cad_defaults_calc

std::span<const FetchBlock> calc_blocks() { return cad_defaults_calc::kBlocks; }

}  // namespace quelm::ui::cad_defaults
