// The reader of "torq_calc": the torque over the move path at given magnet and winding
// temperatures. Its motion follows the coordinate system of the model as much as m.move_action;
// it records the calculation in history slot 8 and runs `fast_torque`.
#include <cmath>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "qsl/backends/fast_run_entries.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multi/multi_results.h"
#include "calc/solver/solver_control.h"
#include "model/chains/ndchn_line.h"
#include "model/materials/loss_data.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/tpl_param_rec.h"
#include "qsl/macros/calc_reader_frame.h"
#include "qsl/macros/calc_readers.h"

namespace quelm::qsl {

namespace torque_calc_reader {

constexpr int kHistorySlot = 8;
// The pair is put on the call before reading starts and given to record_calc again, so the record
// and the run carry the same macro identity.
constexpr int kGroup = 11, kEntry = 5;

// The script's variables are read first, partly straight into the shared records; the parameter
// vector is mostly filled after that. A refusal returns before the history record and the run, yet
// values already stored in rec and mp stay changed.
void read_and_run(CalcCall& c) {
  start_calc_call(c);
  MachineParam& mp = *state().base.machine;
  model::TplParamRec& rec = *state().model.tpl_params;
  calc::MultiCtrl& multi = *state().calc.multi_ctrl;
  const bool polar = control().coord_system == kCoordPolar;

  rec.move_action = calc_real("m.move_action");
  // An exact 0 means rotation and picks the variables a script must supply; another value takes
  // the linear branch.
  const bool rotation = rec.move_action == 0.0f;
  const float arm_length = calc_soft("m.arm_length", mp.arm_length);
  if (rotation) {
    rec.num_pol_pair = calc_soft("m.num_pol_pair", static_cast<float>(mp.num_pol_pair));
    rec.npols_gen = calc_soft("m.npols_gen", static_cast<float>(mp.npols_gen));
    mp.skew_angle = calc_real("m.skew_angle");
  } else {
    c.par[3] = calc_real("m.two_pole_wi");
    mp.skew_angle = calc_real("m.skew_linear");
  }
  const float skew_steps = calc_real("m.nu_skew_steps");
  mp.skew_steps = skew_steps;
  rec.current = calc_real("m.current");
  rec.angl_i_up = calc_real("m.angl_i_up");
  const float par_wdgs = calc_real("m.num_par_wdgs");
  float radius_1 = 0.0f, radius_2 = 0.0f;
  bool equal_radii = false;
  if (rotation) {
    // The script's radii are 1000 times the stored ones: a stored 0.045 presets 45, and the
    // division below brings 0.045 back.
    radius_1 = calc_soft("m.fc_radius1", mp.fc_radius * 1000.0f);
    radius_2 = calc_soft("m.fc_radius2", 0.0f);
    equal_radii = radius_2 == radius_1;
    if (equal_radii) radius_2 = 0.0f;
  } else {
    calc_real("m.line");  // required; no record takes it
  }
  const int areas = model::nint(calc_real("m.nu_force_pat"));
  publish_force_area_count(areas);
  const float magn_temp = calc_real("m.magn_temp");
  // The coordinate system picks the speed variable, not the kind of move, so a rotation in a
  // non-polar model reads m.speed_linear.
  mp.speed = calc_real(polar ? "m.speed" : "m.speed_linear");
  const float winding_temp = calc_real("m.winding_temp");
  rec.nu_move_steps = calc_real("m.nu_move_steps");
  read_move_range(polar);
  calc::FcPathPoints& path = *state().calc.fc_path;
  path.control = model::nint(calc_real("m.fc_mult_move_type"));

  if (!rotation && path.control != 0) {
    const std::string_view refusal = read_move_path_points();
    if (!refusal.empty()) return c.fail(refusal);
  } else if (!rotation) {
    calc_real("m.fc_radius1");  // required, not used
    calc_real("m.fc_radius2");
  }
  // Every area's variables are required once there is one; only those up to the count are
  // converted, and none is marked.
  ForceAreaForm form;
  form.convert_tail = false;
  form.markers = false;
  const std::string_view area_refusal = read_force_areas(areas > 0 ? 3 : 0, areas, form);
  if (!area_refusal.empty()) return c.fail(area_refusal);
  const std::string poc_name = read_poc_name();

  // Normalise and publish.
  const int coord = control().coord_system;
  // The coordinate system outranks m.move_action here: a polar model gets 0 even when move_action
  // is 1, while `rotation` above still follows the variable.
  c.par[0] = coord == kCoordPolar ? 0.0f
             : (coord == kCoordCartesian || coord == kCoordRz) ? 1.0f
                                                                   : rec.move_action;
  mp.arm_length = arm_length;
  // The vector gets at least 1: a length of 0.5 goes in as 1, while the machine record keeps 0.5.
  c.par[1] = arm_length <= 1.0f ? 1.0f : arm_length;
  const int p = model::nint(rec.num_pol_pair);
  mp.num_pol_pair = p;
  mp.npols_gen = model::nint(rec.npols_gen);
  c.par[2] = static_cast<float>(p);
  // For a move_action below 1 the pole count takes the place that m.two_pole_wi fills for a linear
  // move. This must be settled before move_period copies par[3] below.
  if (rec.move_action < 1.0f) c.par[3] = rec.npols_gen;
  calc::set_run_speed(mp.speed, rotation);
  // The sign is dropped for the section count: -3 steps give 3 sections, and mp.skew_steps keeps
  // -3.
  const int sections = std::abs(model::nint(skew_steps));
  mp.nskew = sections;
  c.par[4] = mp.skew_angle;
  c.par[5] = static_cast<float>(sections);
  mp.peak_current = rec.current;
  multi.shape_phase = rec.angl_i_up;
  mp.num_par_wdgs = published_par_wdgs(par_wdgs);
  if (rotation) {
    // A radius of 0 leaves the stored one in place, and par[9] then carries that stored value.
    if (radius_1 != 0.0f) mp.fc_radius = radius_1 / 1000.0f;
    mp.fc_radius2 = equal_radii ? 0.0f : radius_2 / 1000.0f;
    c.par[9] = mp.fc_radius * 1000.0f;
    c.par[10] = mp.fc_radius2 * 1000.0f;
  } else {
    c.par[9] = static_cast<float>(path.control);
  }
  int steps = model::nint(rec.nu_move_steps);
  // Fewer than three steps become 8, in the count and in the record alike: 2.4 rounds to 2 and
  // turns into 8, while 3 stays.
  if (steps <= 2) {
    steps = 8;
    rec.nu_move_steps = 8.0f;
  }
  c.ipar[0] = steps;
  if (coord == kCoordCartesian || coord == kCoordRz) mp.move_period = c.par[3];
  state().calc.solver->maxit = model::nint(state().calc.fe_contr->num_nonl_it);
  state().calc.solver->permode = model::nint(state().calc.fe_contr->perm_mode);
  control().ctrl_word_block.set_real(kWordMagnTemp, magn_temp);
  mp.winding_temp = winding_temp;
  state().model.cu_loss->temp_in_use = winding_temp;
  c.par[6] = rec.current;
  c.par[7] = rec.angl_i_up;
  c.par[8] = par_wdgs;
  c.par[11] = static_cast<float>(areas);
  c.par[12] = magn_temp;
  c.par[13] = mp.speed;
  c.par[14] = winding_temp;
  c.gpar[0] = multi.range_phi;
  c.gpar[1] = multi.phi_start;

  // The checks run after the machine record and the vectors are filled, on the normalised step
  // count; a refusal here keeps the history record and the run from happening.
  const std::string_view refusal = calc_checks(rotation, p, rec.current, steps, areas);
  if (!refusal.empty()) return c.fail(refusal);
  if (!settle_poc_file(c, poc_name)) return;

  // The calculation in its history slot and its macro's planes.
  state().model.cad_history->slot(5).group = 0;
  record_calc(c, kHistorySlot, "torq_calc", kGroup, kEntry);
  control().batch_mode = 1;
  fast_torque(c.par, c.gpar, c.ipar, c.group, c.entry, c.status, c.file, c.message,
              c.message_len);
}

}  // namespace torque_calc_reader

void lua_torq_calc_input(std::string_view name, int& status, std::string& message,
                         int message_len) {
  CalcCall c{name, status, message, message_len};
  c.group = torque_calc_reader::kGroup;
  c.entry = torque_calc_reader::kEntry;
  torque_calc_reader::read_and_run(c);
}

}  // namespace quelm::qsl
