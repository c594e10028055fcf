/*
 * Keeps the basic machine values across a run and carries out script commands that turn the model,
 * solve the field, draw it, compute losses and write the output file. Saving and restoring share
 * one copy in the template state, so a save must come before its restore and a second save
 * replaces the first. Most commands read script variables, where a missing required one ends the
 * script and a soft one falls back to a preset, and pass them by position to a calculation or
 * drawing routine. Outcomes return through status, with 0 for success, and through texts padded to
 * the caller's length.
 */
#include "qsl/macros/run_post_helpers.h"

#include <string_view>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/materials/loss_data.h"
#include "calc/editmacros/edit_macros.h"
#include "calc/postrun/region_losses_at_point.h"
#include "calc/postrun/output_file.h"
#include "calc/magstat/curve_loading.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/solver/solver_control.h"
#include "model/chains/ndchn_line.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "qsl/macros/reader_frame.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_var_api.h"
#include "store/buffers/work_buffers.h"
#include "ui/cadmenus/cad_submenus.h"
#include "ui/field_plot_entry.h"
#include "ui/templates/edit_macro_hooks.h"
#include "ui/templates/tmp_model_restore.h"

namespace quelm::qsl {

namespace run_post_helpers {

float required(std::string_view name) { return read_real(name); }
float soft_value(std::string_view name, float preset, bool* found = nullptr) {
  return read_real_soft(name, preset, found);
}

// A length of 0 or less leaves the message untouched; the test also keeps a negative length from
// turning into a huge unsigned one in the cast.
void pad(std::string& message, int message_len, std::string_view text) {
  if (message_len > 0) message = blank_pad(text, static_cast<std::size_t>(message_len));
}

}  // namespace run_post_helpers

void save_basic_modpar() {
  const MachineParam& m = *state().base.machine;
  const model::TplParamRec& r = *state().model.tpl_params;
  model::BasicModparCopy& c = state().model.templates->basic_copy;
  // Filled by position, so the order here must follow the fields of BasicModparCopy. A value added
  // to the copy needs its line in rest_basic_modpar as well.
  c = {control().coord_system, m.num_pol_pair, m.npols_gen, m.tot_num_slot, m.arm_length,
       m.fc_radius, m.skew_angle, m.nskew, m.num_par_wdgs, r.num_slots, m.sl_radius};
}

// Overwrites every saved value without condition; a caller that wants to keep a new one must copy
// it first, as lua_run_models does for the salient-pole run.
void rest_basic_modpar() {
  MachineParam& m = *state().base.machine;
  model::TplParamRec& r = *state().model.tpl_params;
  const model::BasicModparCopy& c = state().model.templates->basic_copy;
  control().coord_system = c.coord_system;
  m.num_pol_pair = c.num_pol_pair;
  m.npols_gen = c.npols_gen;
  m.tot_num_slot = c.tot_num_slot;
  m.arm_length = c.arm_length;
  m.fc_radius = c.fc_radius;
  m.skew_angle = c.skew_angle;
  m.nskew = c.nskew;
  m.num_par_wdgs = c.num_par_wdgs;
  // This slot count lives in the template record and is separate from the machine's tot_num_slot,
  // so both are saved and restored.
  r.num_slots = c.num_slots;
  m.sl_radius = c.sl_radius;
}

// A flag of its own, so that the rotated-model flag of the macro menu keeps its value.
void lua_reset_angle() {
  int flag = 1;
  ui::rest_tmp_model(flag);
}

void lua_rotate_angle_input(int& group, int& entry, int& status, std::string& message,
                            int message_len) {
  using namespace run_post_helpers;  // NOLINT(google-build-using-namespace)
  (void)group;
  (void)entry;
  status = 0;
  pad(message, 60, "");
  model::TplPar p{};
  p[0] = required("m.kinddisp");
  p[1] = required("m.disp_info");
  p[2] = required("m.disp_phi");
  p[3] = required("m.fc_radius");
  p[4] = soft_value("m.disp_x", 0.0f);
  p[5] = p[4];
  constexpr std::string_view kContacts[] = {"m.con_x1", "m.con_y1", "m.con_x2", "m.con_y2",
                                            "m.con_x3", "m.con_y3", "m.con_x4", "m.con_y4"};
  // The contact points fill p[6] to p[13] as x, y pairs, 0 where the script gives none: m.con_y2
  // is k = 3 and lands in p[9].
  for (std::size_t k = 0; k < 8; ++k) p[6 + k] = soft_value(kContacts[k], 0.0f);
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  std::string text(calc::kEditMessageLength, ' ');
  calc::makro_rotate_angle(p, gpar, ipar, status, text, ui::edit_macro_services());
  // A turn that failed is reported as a failure.
  if (status != 0) {
    // Any failure code becomes 1, and the routine's own text is dropped for the fixed one.
    status = 1;
    pad(message, message_len, "error in rotate_angle");
  }
}

void lua_calc_field_s(int& status, std::string& message, int message_len) {
  std::string curve_msg, check_msg;
  status = calc::load_mc_for_calc(curve_msg, check_msg).code;
  if (status != 0) {
    // The curve message goes first; the check message is used only when the other is blank.
    run_post_helpers::pad(message, message_len, first_chars(trimmed(curve_msg).empty() ? check_msg : curve_msg, 60));
    return;
  }
  calc::SolverControl& sc = *state().calc.solver;
  sc.relax_fact = 0.3f;
  // Without nonlinear material one pass is enough; otherwise the limit is the set iteration count,
  // rounded to the nearest integer (12.6 gives 13). It must be set before the solve starts.
  sc.maxit = control().nonlin_flag != 0 ? model::nint(state().calc.fe_contr->num_nonl_it) : 1;
  // A failure here comes back in status alone; the message keeps the text it had on entry.
  status = calc::calc_field_mag().code;
}

// The picture of the menu item that records the block: drawn in the flux-line colour 1, in the
// line width the settings hold.
void lua_draw_f_lines() { ui::cad_draw_field_lines(); }

void lua_draw_c_grad_input(int& status) {
  status = 0;
  int mode = model::nint(run_post_helpers::required("m.cgrad_mode"));
  int quality = model::nint(run_post_helpers::required("m.cgrad_qual"));
  // Values out of range fall back to 1 instead of being refused or moved to the nearest bound: a
  // quality of 16 becomes 1, not 15. The test follows the rounding, so a mode of 0.4 counts as 0.
  if (mode != 0 && mode != 1) mode = 1;
  if (quality < 1 || quality > 15) quality = 1;
  ui::plot_color_all(mode, quality);
}

void lua_calc_losses_input(std::array<float, 4>& results, std::string& text, int& status,
                           int text_len) {
  using namespace run_post_helpers;  // NOLINT(google-build-using-namespace)
  status = 0;
  // The places p[0] to p[10] are filled below and the rest stay 0. The order is the interface to
  // fast_magnet_losses.
  std::array<float, 30> p{};
  bool found = false;
  p[0] = soft_value("m.loss_funct", 0.0f, &found);
  // Depends on the variable being defined, not on its value: a script that sets m.loss_funct to 0
  // is stopped by this test too.
  if (found && state().model.fe_loss->loss_flag == 0)
    qsl_error_f("To use loss func. in QSL set calc_fe_loss=1 in FE-contr-data");
  p[1] = required("m.coord_x");
  p[2] = required("m.coord_y");
  p[3] = required("m.frequency");
  const MachineParam& m = *state().base.machine;
  p[4] = soft_value("m.arm_length", m.arm_length);
  // Catches a length of 0 or less from the script as well as from the machine record, and NaN
  // through the negated comparison; the losses are then computed for a length of 1.
  if (!(p[4] > 0.0f)) p[4] = 1.0f;
  p[5] = soft_value("m.num_pol_pair", static_cast<float>(m.num_pol_pair));
  p[6] = soft_value("m.npols_gen", static_cast<float>(m.npols_gen));
  p[7] = soft_value("m.loss_fact", 1.0f);
  p[8] = soft_value("m.beta_step", 0.0f, &found);
  // The range checks here and below apply only to values the script gave, as the presets already
  // lie within them. Both 0 and 2 are allowed, while current_step must be above 0.
  if (found && (p[8] < 0.0f || p[8] > 2.0f)) qsl_error_f("beta_step has to be within 0 and 2");
  p[9] = soft_value("m.current_step", 1.0f, &found);
  if (found && !(p[9] > 0.0f)) qsl_error_f("current_step has to be greater than 0");
  p[10] = soft_value("m.mag_loss_cm", 0.0f, &found);
  if (found && p[10] < 0.0f) qsl_error_f("mag_loss_cm has to be greater or equal 0");
  std::string result;
  calc::fast_magnet_losses(p, results, result, status);
  // The text is handed over whatever the status, cut to 60 characters before padding.
  pad(text, text_len, first_chars(result, 60));
}

void lua_gen_out_file_input(int& status, std::string& message, int message_len) {
  using namespace run_post_helpers;  // NOLINT(google-build-using-namespace)
  status = 0;
  pad(message, message_len, "");
  constexpr std::string_view kNames[] = {"m.torq_pos_nl", "m.torq_pos_l", "m.flux_pos_nl",
                                         "m.flux_pos_l"};
  std::array<float, 4> pos{};
  for (std::size_t k = 0; k < 4; ++k) pos[k] = required(kNames[k]);
  for (std::size_t k = 0; k < 4; ++k) {
    // Both ends count as valid, and NaN is refused since it fails the comparisons. The loop runs
    // on after a bad value, so the message names the last one, counted from 1: positions 16, 3,
    // -1, 2 give "POS 3".
    if (pos[k] >= 0.0f && pos[k] <= 15.0f) continue;
    status = 1;
    pad(message, message_len, "ERROR IN gen_out_file POS " + std::to_string(k + 1));
  }
  if (status != 0) return;
  std::string text;
  calc::output_file(pos, status, text);
  // On success the message stays blank, even if output_file returned a text.
  if (status != 0) pad(message, message_len, text);
}

}  // namespace quelm::qsl
