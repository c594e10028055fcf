// The readers of the multi-position calculation: "mult_cal_fast" and "mult_cal_f_cur" (the
// machine with an excitation winding). Both read the motion, the force areas, the move path and
// the currents, publish them and run `fast_multi`.
#include <cmath>
#include <cstdio>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/fastrun/fast_multi.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multi/multi_results.h"
#include "calc/solver/solver_control.h"
#include "model/chains/ndchn_line.h"
#include "model/materials/mc_key_curves.h"
#include "model/materials/loss_data.h"
#include "model/templates/template_history.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "qsl/backends/fast_run_entries.h"
#include "qsl/macros/calc_reader_frame.h"
#include "qsl/macros/calc_readers.h"
#include "qsl/runtime/qsl_var_api.h"
#include "qsl/runtime/script_file_finders.h"

namespace quelm::qsl {

namespace multi_calc_readers {

// Selects which values the script may omit and how the current source is settled. Fast falls back
// on the machine record for several values; FastCur demands them and adds the excitation current.
enum class Member { Fast, FastCur };

model::TplParamRec& cells() { return *state().model.tpl_params; }

// "(A, I3, A, I3)": each number right-aligned in three columns, three asterisks when it does
// not fit.
std::string i3(int n) {
  // Three columns hold -99 to 999: 7 becomes two blanks and a 7, while -100 becomes the asterisks.
  if (n > 999 || n < -99) return "***";
  char buf[8];
  std::snprintf(buf, sizeof buf, "%3d", n);
  return buf;
}

// The driver of both readers.
void run_driver(CalcCall& c, bool with_excitation) {
  control().batch_mode = 1;
  fast_multi(c.par, c.gpar, c.ipar, c.group, c.entry, c.status, c.file, c.message,
             c.message_len, with_excitation);
}

// Reads the script values in blocks, publishes them to the shared records and to the call's par,
// gpar and ipar, checks them, settles the current file and runs the driver. The shared records are
// written along the way, so a refused call can leave new values in them.
void read_and_run(CalcCall& c, Member member) {
  const bool fast = member == Member::Fast;
  start_calc_call(c);
  MachineParam& mp = *state().base.machine;
  model::TplParamRec& rec = cells();
  calc::MultiCtrl& multi = *state().calc.multi_ctrl;

  // Motion block.
  rec.move_action = calc_real("m.move_action");
  const Motion motion = motion_of(rec.move_action);
  mp.arm_length = fast ? calc_soft("m.arm_length", mp.arm_length) : calc_real("m.arm_length");
  rec.num_pol_pair = fast ? calc_soft("m.num_pol_pair", static_cast<float>(mp.num_pol_pair))
                          : calc_real("m.num_pol_pair");
  if (motion == Motion::Rotate) {
    rec.npols_gen = fast ? calc_soft("m.npols_gen", static_cast<float>(mp.npols_gen))
                         : calc_real("m.npols_gen");
    mp.skew_angle = calc_real("m.skew_angle");
  } else if (motion == Motion::Linear) {
    // In linear motion this cell carries the width m.two_pole_wi instead of a pole count, and the
    // machine's npols_gen is left alone further down.
    rec.npols_gen = calc_real("m.two_pole_wi");
    mp.skew_angle = calc_real("m.skew_linear");
  } else {
    mp.skew_angle = calc_real("m.skew_angle");
  }
  const float skew_steps = calc_real("m.nu_skew_steps");
  mp.skew_steps = skew_steps;
  float radius_1 = 0.0f, radius_2 = 0.0f, load_ex_cur = 0.0f;
  if (!fast) {
    radius_1 = calc_real("m.fc_radius1");
    load_ex_cur = calc_real("m.load_ex_cur");
  } else if (motion == Motion::Rotate) {
    // The machine record holds the radius in metres and the script in millimetres: a stored 0.05
    // is offered as the default 50.
    radius_1 = calc_soft("m.fc_radius1", mp.fc_radius * 1000.0f);
    radius_2 = calc_soft("m.fc_radius2", 0.0f);
  } else if (motion == Motion::Linear) {
    // Goes straight into par[6]; the publishing step below has no branch for a fast linear run, so
    // this value survives to the driver.
    c.par[6] = calc_real("m.line");
  } else {
    radius_1 = calc_real("m.fc_radius1");
    radius_2 = calc_real("m.fc_radius2");
  }
  // Two equal radii describe one circle, so the second is dropped; 0 stands for no second radius.
  if (radius_2 == radius_1) radius_2 = 0.0f;
  const int areas = model::nint(calc_real("m.nu_force_pat"));
  publish_force_area_count(areas);

  // Current block.
  rec.current = calc_real("m.current");
  rec.angl_i_up = calc_real("m.angl_i_up");
  const float par_wdgs = calc_real("m.num_par_wdgs");
  rec.cur_control = calc_real("m.cur_control");
  rec.max_current = calc_real("m.max_current");
  rec.num_cur_steps = calc_real("m.num_cur_steps");
  rec.nu_move_steps = calc_real("m.nu_move_steps");
  read_move_range(motion != Motion::Linear);
  if (motion == Motion::Rotate) {
    mp.speed = calc_real("m.speed");
  } else if (motion == Motion::Linear) {
    mp.speed = calc_real("m.speed_linear");
  } else {
    // In a run without motion the fast reader puts a frequency in the speed cell, and from there
    // it also reaches gpar[2].
    mp.speed = calc_real(fast ? "m.frequency" : "m.speed");
  }
  calc::FcPathPoints& move_path = *state().calc.fc_path;
  move_path.control = model::nint(calc_real("m.fc_mult_move_type"));
  state().model.fe_loss->loss_funct = model::nint(calc_real("m.loss_funct"));
  const float loss_fact = calc_real("m.loss_fact");
  auto& fill = state().model.mc_key_curves->mck_fillf;
  // One loss factor from the script serves both entries.
  fill.at(1) = fill.at(2) = loss_fact;

  // Move-path points and force areas.
  if (motion == Motion::Linear && move_path.control != 0) {
    const std::string_view refusal = read_move_path_points();
    if (!refusal.empty()) return c.fail(refusal);
  } else if (motion == Motion::Linear) {
    calc_real("m.fc_radius1");  // required, not used
  }
  // At most three areas are read, but the count as given is what goes to par[8] and to the checks.
  const int read_areas = std::min(areas, 3);
  ForceAreaForm form;
  form.points_required = !fast;
  const std::string_view area_refusal = read_force_areas(read_areas, read_areas, form);
  if (!area_refusal.empty()) return c.fail(area_refusal);

  // Normalise and publish.
  // The motion flag: the positions move the part (rotation or linear motion), else the
  // currents shift in time.
  control().ctrl_word_block.set_integer(kWordMoveFlag, rec.move_action <= 1.0f ? 1 : 0);
  c.par[0] = rec.move_action;
  // Only the driver's copy is raised to 1; the machine record keeps the length as read, so 0.5 is
  // passed as 1 and stays 0.5 there.
  c.par[1] = mp.arm_length <= 1.0f ? 1.0f : mp.arm_length;
  calc::set_run_speed(mp.speed, motion == Motion::Rotate);
  const int p = model::nint(rec.num_pol_pair);
  const int g = model::nint(rec.npols_gen);
  // The script must agree with a polar model that already has its counts; a stored 0 accepts any
  // value. These comparisons have to come before the assignments below, which overwrite the stored
  // counts.
  if (!fast && mp.num_pol_pair > 0 && p != mp.num_pol_pair) {
    if (control().coord_system == kCoordPolar)
      return c.fail("Inconsistent number of pole pairs. Expected " + i3(mp.num_pol_pair) +
                    " got " + i3(p));
  } else if (!fast && mp.npols_gen > 0 && g != mp.npols_gen &&
             control().coord_system == kCoordPolar) {
    return c.fail("Inconsistent number of poles generated. Expected " + i3(mp.npols_gen) +
                  " got " + i3(g));
  }
  mp.num_pol_pair = p;
  c.par[2] = static_cast<float>(p);
  c.par[3] = static_cast<float>(g);
  if (motion != Motion::Linear) mp.npols_gen = g;
  c.par[4] = mp.skew_angle;
  // The sign is dropped for the section count: -3 gives 3 sections, while mp.skew_steps keeps -3.
  const int sections = std::abs(model::nint(skew_steps));
  c.par[5] = static_cast<float>(sections);
  mp.nskew = sections;
  if (motion == Motion::Rotate) {
    if (fast) {
      // A script radius of 0 keeps the radius the model holds; any other value replaces it.
      if (!(radius_1 == 0.0f && mp.fc_radius != 0.0f)) mp.fc_radius = radius_1 / 1000.0f;
      mp.fc_radius2 = radius_2 / 1000.0f;
      // Compared again because the kept model radius may differ from radius_1: with 0 and 50 from
      // the script and 0.05 in the model, the earlier test finds no match but this one does.
      if (mp.fc_radius2 == mp.fc_radius) mp.fc_radius2 = 0.0f;
      c.par[7] = mp.fc_radius2 * 1000.0f;
    } else {
      // Here the model's radius wins, and the script's fills in only when none is stored. par[7]
      // then carries the excitation current, where the fast reader passes the second radius.
      if (mp.fc_radius == 0.0f) mp.fc_radius = radius_1 / 1000.0f;
      c.par[7] = load_ex_cur;
    }
    c.par[6] = mp.fc_radius * 1000.0f;
  } else if (motion == Motion::None && fast && control().coord_system == kCoordPolar) {
    // A run in time on a polar machine keeps the circle of m.fc_radius1 (0: the air gap the
    // model holds) for the sides of its losses and the torque; the run refuses one not in air.
    c.par[6] = radius_1;
  } else if (motion == Motion::None || !fast) {
    c.par[6] = 0.0f;
  }
  multi.shape_phase = rec.angl_i_up;
  c.par[8] = static_cast<float>(areas);
  c.par[9] = rec.current;
  c.par[10] = rec.angl_i_up;
  c.par[11] = par_wdgs;
  mp.num_par_wdgs = published_par_wdgs(par_wdgs);
  if (rec.cur_control < 0.0f) rec.cur_control = 0.0f;
  // With excitation, any control of 2 or more becomes 1, so the special values 6 and list file are
  // left to the fast reader.
  if (!fast && rec.cur_control >= 2.0f) rec.cur_control = 1.0f;
  c.par[12] = rec.cur_control;
  c.par[13] = rec.max_current;
  c.par[14] = rec.num_cur_steps;
  int steps = model::nint(rec.nu_move_steps);
  // Step counts from -2 to 2 are replaced by 8, in the record as well, so that both agree. A count
  // of -12 stays as it is and is checked below by its size, 12.
  if (fast && std::abs(steps) <= 2) {
    steps = 8;
    rec.nu_move_steps = 8.0f;
  }
  c.ipar[0] = steps;
  c.ipar[1] = 0;
  state().calc.solver->maxit = model::nint(state().calc.fe_contr->num_nonl_it);
  state().calc.solver->permode = model::nint(state().calc.fe_contr->perm_mode);
  c.gpar[0] = multi.range_phi;
  // On a model that is not polar the run with excitation takes its range from the two-pole width
  // instead of the angle range.
  if (!fast && control().coord_system != kCoordPolar) c.gpar[0] = rec.two_pole_wi;
  c.gpar[1] = multi.phi_start;
  c.gpar[2] = mp.speed;

  const std::string_view refusal =
      calc_checks(true, p, rec.current, fast ? std::abs(steps) : steps, areas);
  if (!refusal.empty()) return c.fail(refusal);

  // The current source.
  if (!fast) {
    if (!settle_poc_file(c, read_poc_name())) return;
    control().batch_mode = 1;
    // The parameters are saved to the history after the checks and the current file have passed,
    // and before the run.
    model::save_cad_param_history(c.group, c.entry, c.par, c.gpar, c.ipar);
    return run_driver(c, true);
  }
  const int control_word = model::nint(rec.cur_control);
  // Control 6 needs no file: the whole block is skipped and c.file stays as it was.
  if (control_word != 6) {
    const std::string name = read_poc_name();
    int status = 0;
    // Without a name a poc file is written for this call; with a name it must be found. Only a
    // positive finder status counts as a failure.
    if (name.empty()) {
      if (!write_poc_file(c)) return;
    } else {
      std::string path, text;
      find_poc_file(name, path, status, text, 60);
      if (status > 0) {
        c.status = status;
        return c.say(" poc- file not found");
      }
      c.file = path;
    }
    // The current control of list files, by the driver's rule.
    if (calc::currents_from_list_file(rec.cur_control)) {
      std::string list = blank_pad("", 1023);
      qsl_getstring("m.txtfilename", list, status, 1023);
      std::string path, text;
      find_txt_file(trimmed(list), path, status, text, 60);
      if (status > 0) {
        c.status = status;
        return c.say(" txt- file not found ");
      }
      state().model.templates->txt_file_name = path;
      // The list file takes the place of the poc file as the file handed to the driver, and its
      // path is also kept in the template state.
      c.file = path;
    }
  }
  run_driver(c, false);
}

}  // namespace multi_calc_readers

void lua_mult_cal_fast_input(std::string_view name, int& status, std::string& message,
                             int message_len) {
  CalcCall c{name, status, message, message_len};
  multi_calc_readers::read_and_run(c, multi_calc_readers::Member::Fast);
}

void lua_fast_multi_cur(std::string_view name, int& status, std::string& message,
                        int message_len) {
  CalcCall c{name, status, message, message_len};
  multi_calc_readers::read_and_run(c, multi_calc_readers::Member::FastCur);
}

}  // namespace quelm::qsl
