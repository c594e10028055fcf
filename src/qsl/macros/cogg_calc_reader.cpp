// The reader of "cogg_calc": the cogging torque over the move path without current. Its motion
// follows the coordinate system of the model as much as m.move_action; it records the
// calculation in history slot 9 and runs `fast_cogging`.
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/multi/multi_results.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_line.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/tpl_param_rec.h"
#include "qsl/backends/fast_run_entries.h"
#include "qsl/macros/calc_reader_frame.h"
#include "qsl/macros/calc_readers.h"

namespace quelm::qsl {

namespace cogg_calc_reader {

// Turns the script's cogging variables into the driver's par, gpar and ipar arrays and runs
// fast_cogging. The values are read first, partly straight into the machine and parameter records,
// then normalised, checked, given a current-shape file and recorded, and only then does the driver
// start. Two separate tests steer the run: move_action decides which geometry is read and what
// several par cells hold, while the model's coordinate system picks the speed and range variables
// and the motion handed on in par[0]. A refusal ends the call early, with the records already
// changed up to that point.
constexpr int kHistorySlot = 9;
constexpr int kGroup = 11, kEntry = 4;
constexpr int kFewSteps = 2;      // move steps of this magnitude or less become 8
constexpr int kDefaultSteps = 8;

void read_and_run(CalcCall& c) {
  start_calc_call(c);
  MachineParam& mp = *state().base.machine;
  model::TplParamRec& rec = *state().model.tpl_params;
  calc::MultiCtrl& multi = *state().calc.multi_ctrl;
  const bool polar = control().coord_system == kCoordPolar;
  mp.num_par_wdgs = 1.0f;

  // The motion block.
  rec.move_action = calc_real("m.move_action");
  const bool rotation = rec.move_action == 0.0f;
  // Soft reads use the model's present value as preset, so a script that leaves the variable out
  // keeps the model as it is.
  mp.arm_length = calc_soft("m.arm_length", mp.arm_length);
  if (rotation) {
    rec.num_pol_pair = calc_soft("m.num_pol_pair", static_cast<float>(mp.num_pol_pair));
    rec.npols_gen = calc_soft("m.npols_gen", static_cast<float>(mp.npols_gen));
    mp.skew_angle = calc_real("m.skew_angle");
  } else {
    // par[3] has two meanings: this width for a movement other than rotation, the number of
    // generated poles for rotation.
    c.par[3] = calc_real("m.two_pole_wi");
    mp.skew_angle = calc_real("m.skew_linear");
  }
  const float skew_steps = calc_real("m.nu_skew_steps");
  mp.skew_steps = skew_steps;
  const float eval_force = calc_real("m.eval_force1");
  float radius_1 = 0.0f, radius_2 = 0.0f;
  if (rotation) {
    // The preset is turned into mm to match the script's unit: a stored 0.05 m is offered as 50.
    // The value is divided by 1000 again when published.
    radius_1 = calc_soft("m.fc_radius1", mp.fc_radius * 1000.0f);
    radius_2 = calc_soft("m.fc_radius2", 0.0f);
  } else if (rec.move_action == 1.0f) {
    calc_real("m.line");  // required; its value is not passed on
  } else {
    radius_1 = calc_real("m.fc_radius1");
    radius_2 = calc_real("m.fc_radius2");
  }
  // Equal radii count as one: 50 and 50 leave radius_1 at 50 and radius_2 at 0.
  if (radius_2 == radius_1) radius_2 = 0.0f;
  const int areas = model::nint(calc_real("m.nu_force_pat"));
  // The published count is clamped to 0..3, but areas keeps the script's value so that calc_checks
  // can still refuse a 4.
  publish_force_area_count(areas);
  const float magn_temp = calc_real("m.magn_temp");
  control().ctrl_word_block.set_real(kWordMagnTemp, magn_temp);
  mp.speed = calc_real(polar ? "m.speed" : "m.speed_linear");
  mp.num_par_wdgs = calc_soft("m.num_par_wdgs", 1.0f);
  rec.nu_move_steps = calc_real("m.nu_move_steps");
  read_move_range(polar);
  calc::FcPathPoints& path = *state().calc.fc_path;
  path.control = model::nint(calc_real("m.fc_mult_move_type"));

  // The move path (every movement but rotation) and the force areas.
  if (!rotation && path.control != 0) {
    const std::string_view refusal = read_move_path_points();
    if (!refusal.empty()) return c.fail(refusal);
  } else if (!rotation) {
    radius_1 = calc_real("m.fc_radius1");
    radius_2 = calc_real("m.fc_radius2");
  }
  ForceAreaForm form;
  const int read_areas = std::min(areas, 3);
  // Both counts are the same, so every area read here is also converted to metres.
  const std::string_view area_refusal = read_force_areas(read_areas, read_areas, form);
  if (!area_refusal.empty()) return c.fail(area_refusal);
  // Only the name is read here. The file is looked up or written after the checks, so a refused
  // run creates none.
  const std::string poc_name = read_poc_name();

  // Normalise and publish.
  const int coord = control().coord_system;
  // The coordinate system overrides the script: a polar model always passes 0, a Cartesian or r-z
  // one 1, and only other systems pass move_action itself.
  c.par[0] = coord == kCoordPolar ? 0.0f
             : (coord == kCoordCartesian || coord == kCoordRz) ? 1.0f
                                                               : rec.move_action;
  // Lengths of 1 or less reach the driver as 1, while the model's own arm_length keeps its value.
  c.par[1] = mp.arm_length <= 1.0f ? 1.0f : mp.arm_length;
  const int p = model::nint(rec.num_pol_pair);
  mp.num_pol_pair = p;
  c.par[2] = static_cast<float>(p);
  c.par[4] = mp.skew_angle;
  // A negative step count gives its magnitude as sections, -3 becoming 3; the sign survives only
  // in mp.skew_steps.
  const int sections = std::abs(model::nint(skew_steps));
  mp.nskew = sections;
  c.par[5] = static_cast<float>(sections);
  c.par[6] = eval_force;
  if (rotation) {
    mp.npols_gen = model::nint(rec.npols_gen);
    c.par[3] = static_cast<float>(mp.npols_gen);
    if (radius_1 != 0.0f) mp.fc_radius = radius_1 / 1000.0f;
    mp.fc_radius2 = radius_2 / 1000.0f;
    // Repeats the equality test on the published radii, because a script radius_1 of 0 keeps the
    // model's. With 50 mm in the model and 0 and 50 in the script, the earlier test finds no match
    // but this one does.
    if (mp.fc_radius2 == mp.fc_radius) mp.fc_radius2 = 0.0f;
    // The radius the run takes: the model's when the script gives 0.
    c.par[7] = mp.fc_radius * 1000.0f;
    c.par[8] = mp.fc_radius2 * 1000.0f;
    if (mp.fc_radius2 == 0.0f) {
      // A machine with an excitation winding takes its no-load excitation current here.
      bool defined = false;
      const float current = calc_soft("m.nloa_ex_cur", 0.0f, &defined);
      // par[8] holds either the second radius or this current; a non-zero second radius wins and
      // the current is then not read.
      if (defined) c.par[8] = current;
      c.status = 0;
    }
  } else {
    c.par[7] = static_cast<float>(path.control);
    c.par[8] = 0.0f;
  }
  c.par[9] = static_cast<float>(areas);
  c.par[10] = magn_temp;
  calc::set_run_speed(mp.speed, rotation);
  c.par[11] = mp.speed;
  c.par[12] = mp.num_par_wdgs;
  multi.eval_force = eval_force > 0.0f ? 1 : 0;
  multi.shape_phase = 0.0f;
  int steps = model::nint(rec.nu_move_steps);
  // Tested after rounding and on the magnitude, so 2, 0 and -1 all become 8, whereas -20 stays -20
  // and is passed on with its sign.
  if (std::abs(steps) <= kFewSteps) {
    steps = kDefaultSteps;
    rec.nu_move_steps = static_cast<float>(kDefaultSteps);
  }
  c.ipar[0] = steps;
  c.ipar[1] = 0;
  multi.num_move_pos = steps;
  if (coord == kCoordCartesian || coord == kCoordRz) mp.move_period = c.par[3];
  c.gpar[0] = multi.range_phi;
  c.gpar[1] = multi.phi_start;
  c.gpar[2] = mp.speed;

  // The 1.0 satisfies the current check, as this run has no current, and pole pairs are checked
  // for rotation only.
  const std::string_view refusal = calc_checks(rotation, p, 1.0f, std::abs(steps), areas);
  if (!refusal.empty()) return c.fail(refusal);
  // No message is set here: settle_poc_file has already stored the status and text of the failed
  // write.
  if (!settle_poc_file(c, poc_name)) return;

  // The calculation in its history slot and its macro's planes.
  grf::view().graphics_on = 1;
  state().model.cad_history->slot(5).group = 0;
  // Has to come after gpar and ipar are complete, since their values are copied into the table
  // cell.
  record_calc(c, kHistorySlot, "cogg_calc", kGroup, kEntry);
  control().batch_mode = 1;
  fast_cogging(c.par, c.gpar, c.ipar, c.group, c.entry, c.status, c.file, c.message,
               c.message_len);
}

}  // namespace cogg_calc_reader

void lua_cogg_calc_input(std::string_view name, int& status, std::string& message,
                         int message_len) {
  CalcCall c{name, status, message, message_len};
  // Gives the call its place before start_calc_call hands group and entry to the name lookup.
  c.group = cogg_calc_reader::kGroup;
  c.entry = cogg_calc_reader::kEntry;
  cogg_calc_reader::read_and_run(c);
}

}  // namespace quelm::qsl
