// The rows of the template mask front end and how one row runs.
#include "ui/templates/dispatch_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/editmacros/edit_macros.h"
#include "calc/eval/end_winding_macros.h"
#include "calc/postrun/output_file.h"
#include "calc/postrun/region_losses_at_point.h"
#include "calc/ident/template/gws/gwstator_auto.h"
#include "calc/ident/template/ld_lq_ident_altern.h"
#include "calc/ident/template/ld_lq_ident_ana.h"
#include "calc/motorsim/commutator_motor_sim.h"
#include "calc/motorsim/motor_characteristic.h"
#include "calc/motorsim/motor_sims.h"
#include "calc/multi/move_paths.h"
#include "calc/pmchar/op_syn_motor.h"
#include "calc/pmchar/pm_syn_motor.h"
#include "calc/solver/solver_control.h"
#include "model/chains/ndchn_state.h"
#include "model/materials/mc_magnet_curves.h"
#include "model/draw/se_drawing.h"
#include "model/draw/text_bar.h"
#include "model/draw/winding_drawing.h"
#include "model/materials/mc_attach.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/gw_stator_template.h"
#include "model/templates/hole_templates.h"
#include "model/templates/joch_welle_template.h"
#include "model/templates/linmot4_template.h"
#include "model/templates/magnets/m_sector_lin_template.h"
#include "model/templates/magnets/magnet_bg_template.h"
#include "model/templates/magnets/magnet_ebm1_template.h"
#include "model/templates/magnets/magnet_in_iron_template.h"
#include "model/templates/magnets/magnet_iron2_template.h"
#include "model/templates/magnets/magnet_iron3_template.h"
#include "model/templates/magnets/magnet_iron4_template.h"
#include "model/templates/magnets/magnet_iron5_template.h"
#include "model/templates/magnets/magnet_iron_v_template.h"
#include "model/templates/magnets/magnet_n_template.h"
#include "model/templates/magnets/magnet_reluct_template.h"
#include "model/templates/magnets/magnet_sector_template.h"
#include "model/templates/magnets/magnet_shell_template.h"
#include "model/templates/magnets/magnet_vac_template.h"
#include "model/templates/magnets/magnets_emb_template.h"
#include "model/templates/magnets/outer_rotor_template.h"
#include "model/templates/magnets/pm_dm_template.h"
#include "model/templates/magnets/rotor_pm_template.h"
#include "model/templates/magnets/surface_magnet_template.h"
#include "model/templates/qb_stator_intern_template.h"
#include "model/templates/rotor_1_template.h"
#include "model/templates/rotor_5_template.h"
#include "model/templates/rotor_asyn_template.h"
#include "model/templates/rotor_fc2_template.h"
#include "model/templates/rotor_fc_template.h"
#include "model/templates/rotor_hsm_template.h"
#include "model/templates/rotor_slot_templates.h"
#include "model/templates/rotor_sr_asyn_template.h"
#include "model/templates/rotor_sr_template.h"
#include "model/templates/slot_generators.h"
#include "model/templates/stator_6_magn_template.h"
#include "model/templates/stator_flux_swi_template.h"
#include "model/templates/stator_k3_63_template.h"
#include "model/templates/stator_kw_template.h"
#include "model/templates/stator_linear_template.h"
#include "model/templates/stator_s41_template.h"
#include "model/templates/stator_s5_template.h"
#include "model/templates/stator_slot_templates.h"
#include "model/templates/stator_sr_template.h"
#include "model/templates/template_bounds.h"
#include "model/templates/template_records.h"
#include "model/templates/template_state.h"
#include "model/templates/unsym_slot_template.h"
#include "model/templates/wrapper_templates.h"
#include "model/windings/commutator_windings.h"
#include "model/windings/winding_generation.h"
#include "calc/ident/fastdrivers/fast_ld_lq.h"
#include "calc/fastrun/fast_pm_syn_motor.h"
#include "calc/ident/fastdrivers/fast_psid_psiq.h"
#include "qsl/backends/fast_run_entries.h"
#include "qsl/backends/fast_script_services.h"
#include "qsl/backends/pm_sc_motor.h"
#include "ui/cadmenus/loss_result_page.h"
#include "ui/makro/makro_run_hooks.h"
#include "ui/pmdesign/pm_design_hooks.h"
#include "ui/arc_path_input.h"
#include "ui/pmmotor/pm_field_3d_macro.h"
#include "ui/templates/cad_param_edit.h"
#include "ui/templates/commutator_file_choice.h"
#include "ui/templates/path_point_spacing.h"
#include "calc/templates/cone_template.h"
#include "ui/templates/data_sheet_stores.h"
#include "ui/templates/edit_macro_hooks.h"
#include "ui/templates/sp_rotor_entry.h"

namespace quelm::ui {

namespace {

// The routines of the rows: the standard template call and the adapters of the routines with
// other arguments.

template <model::TemplateRoutine F>
void standard(DispatchCall& c) {
  model::run_template(F, c.par, c.gpar, c.ipar, c.ierr);
}

// Magnet_BG: the magnet length, par(13), gives the magnet segment length, as in a script.
void magnet_bg(DispatchCall& c) {
  model::magnet_bg_segment_length(c.par[12]);
  standard<model::nodechain_magnet_bg>(c);
}

// Gen_winding: par(1..14) are the generation arguments in their order.
void gen_winding(DispatchCall& c) {
  model::GenWindingArgs args{};
  std::copy_n(c.par.begin(), args.size(), args.begin());
  model::windings_generation(args, c.ierr, c.msg60);
}

// The design macros take no arguments: they choose their design file themselves. A build that
// failed leaves its status and reason.
void design_outcome(const MakroOutcome& o, DispatchCall& c) {
  c.ierr = o.status;
  if (o.failed()) c.msg60 = blank_pad(first_chars(o.message, 60), 60);
}
void makro_auto_row(DispatchCall& c) { design_outcome(makro_auto(), c); }
void makro_asyn_row(DispatchCall& c) { design_outcome(makro_asyn(), c); }

// GEN_CMM_WDG: par(1..13) are the design numbers of the commutator winding.
void gen_cmm_wdg(DispatchCall& c) {
  std::string text;
  model::gen_cmm_winding(c.par, c.ierr, text);
  c.msg60 = blank_pad(text, 60);  // the box showed the whole text
}

// The flat-magnet rotors: one routine, the variant from the template name.
void rotor_pm(DispatchCall& c) {
  const std::string_view name = c.name.text();
  int variant = model::kRotorPm1;
  if (name == "ROTOR_3PM") variant = model::kRotorPm3;
  if (name == "ROTOR_11PM") variant = model::kRotorPm11;
  if (name == "ROTOR_31PM") variant = model::kRotorPm31;
  model::run_template(
      name,
      [variant](model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& ierr) {
        model::nodechain_rotor_pm(par, gpar, ipar, variant, ierr);
      },
      c.par, c.gpar, c.ipar, c.ierr);
}

void ellipse(DispatchCall& c) {
  calc::makro_ellipse(c.par, c.ierr, c.msg60, edit_macro_services());
}
void displace(DispatchCall& c) {
  calc::makro_displace(c.par, c.ierr, c.msg60, edit_macro_services());
}
void undo_displacement(DispatchCall&) { calc::makro_undo_disp(edit_macro_services()); }
void rotate_angle(DispatchCall& c) {
  calc::makro_rotate_angle(c.par, c.gpar, c.ipar, c.ierr, c.msg60, edit_macro_services());
}
void db_rotor(DispatchCall& c) { calc::makro_db_rotor(c.par, c.gpar, c.ipar, c.ierr); }
void joch_welle(DispatchCall& c) {
  model::run_template(
      model::kJochWelleName,
      [&c](model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& ierr) {
        model::nodechain_joch_welle(par, gpar, ipar, ierr, c.msg60);
      },
      c.par, c.gpar, c.ipar, c.ierr, static_cast<model::TemplateRoutine>(model::nodechain_joch_welle));
}
void gw_stator(DispatchCall& c) {
  model::run_template(model::kGwStatorName, model::nodechain_gw_stator, c.par, c.gpar, c.ipar,
                      c.ierr);
}
// ld_lq_ide_alt: the template Ld/Lq identification; the middle of the air gap, when the model
// has none, is picked as an arc.
void ld_lq_ident_altern_row(DispatchCall&) {
  calc::ld_lq_ident_altern([](float& radius) {
    calc::PathSpec path;
    int cancel = 0;
    input_arc_path(path, cancel, blank_pad("Please select the middle of the air gap", 80));
    if (cancel != 0) return false;
    radius = std::hypot(path.x1, path.y1);
    return true;
  });
}

// ld_lq_ide_ana: the load calculation from the simulation file, with its own protocol "VELTOR".
void ld_lq_ident_ana_row(DispatchCall&) { calc::ld_lq_ident_ana(-1); }

void mot_sym_fast(DispatchCall& c) {
  calc::makro_mot_sym_fast(c.par, c.ierr, c.texts.file_name, c.msg80);
}

// gen_out_file: par(1..4) switch the four position value files on; a file that could not be
// opened is said on the message line.
void gen_out_file(DispatchCall& c) {
  std::array<float, 4> switches{};
  std::copy_n(c.par.begin(), switches.size(), switches.begin());
  std::string text;
  calc::output_file(switches, c.ierr, text);
  c.msg80 = blank_pad(first_chars(text, 80), 80);
  if (c.ierr != 0) write_mess(text);
}

// The fast multi-position calculation; "mult_cal_f_cur" feeds the excitation winding.
void fast_multi_row(DispatchCall& c) {
  const bool excitation = c.name.text() == "mult_cal_f_cur";
  qsl::fast_multi(c.par, c.gpar, c.ipar, c.group, c.entry, c.ierr, c.texts.file_name, c.msg80,
                  static_cast<int>(c.msg80.size()), excitation);
}

// The analytic magnet curves: a calculation macro on the argument record alone.
template <model::TemplateRoutine routine>
void curve_macro(DispatchCall& c) {
  routine(c.par, c.gpar, c.ipar, c.ierr);
}

// The transient short circuit of a PM motor with the current-shape file of the front end.
void short_circuit(DispatchCall& c) {
  qsl::pm_sc_motor(c.group, c.entry, c.par, c.texts.file_name, c.ierr, c.msg80,
                   static_cast<int>(c.msg80.size()));
  if (c.ierr != 0 || !trimmed(c.msg80).empty()) write_mess(trimmed(c.msg80));
}

// pm_sym_loss: the operating-point file is the model's, the current-shape file the one found
// last.
void fast_multi_loss_row(DispatchCall& c) {
  const std::string op_file = state().model.templates->ntib_file_name;
  qsl::fast_multi_loss(c.par, c.gpar, c.ipar, c.group, c.entry, c.ierr, c.texts.file_name,
                       op_file, c.msg80,
                       static_cast<int>(c.msg80.size()));
}

// The fast flux-linkage identification over the d/q current grid.
void fast_psid_psiq_row(DispatchCall& c) {
  calc::fast_psid_psiq(c.par, c.gpar, c.ipar, c.group, c.entry, c.ierr, c.texts.file_name,
                       c.msg80, static_cast<int>(c.msg80.size()), qsl::fast_run_services());
  if (c.ierr != 0) write_mess(trimmed(c.msg80));
}

// The fast cogging torque calculation (no armature current).
void fast_cogging_row(DispatchCall& c) {
  qsl::fast_cogging(c.par, c.gpar, c.ipar, c.group, c.entry, c.ierr, c.texts.file_name, c.msg80,
                    static_cast<int>(c.msg80.size()));
}

// The fast torque calculation at the current of the mask over the angles of its current file.
void fast_torque_row(DispatchCall& c) {
  qsl::fast_torque(c.par, c.gpar, c.ipar, c.group, c.entry, c.ierr, c.texts.file_name, c.msg80,
                   static_cast<int>(c.msg80.size()));
  if (c.ierr != 0) write_mess(trimmed(c.msg80));
}

// The fast PM synchronous motor simulation: no flux observation pairs from the macro front end;
// the current-shape file used comes back in the file-name text.
void fast_pm_syn_motor_row(DispatchCall& c) {
  std::string file = c.texts.file_name;
  calc::fast_pm_syn_motor(c.par, c.gpar, c.ipar, 0, {}, {}, c.group, c.entry, c.ierr, file,
                          c.msg80, static_cast<int>(c.msg80.size()), qsl::fast_run_services());
  c.texts.file_name = blank_pad(first_chars(file, c.texts.file_name.size()),
                                c.texts.file_name.size());
}

// The fast Ld-Lq identification ("ld_lq_f_cur" with the excitation current in par(10)).
void fast_ld_lq_row(DispatchCall& c) {
  calc::fast_ld_lq(c.par, c.gpar, c.ipar, c.group, c.entry, c.ierr, c.texts.file_name, c.msg80,
                   static_cast<int>(c.msg80.size()), qsl::fast_run_services());
}

// cal_i_beta: the operating point at the mask's voltage, torque and speed; its failure text
// comes back in the 80-character message.
void op_syn_motor_row(DispatchCall& c) { calc::op_syn_motor(c.par, c.gpar, c.ipar, c.ierr, c.msg80); }

void blank(std::string& text) { text.assign(text.size(), ' '); }

// The calculations of this version behind pm_sym_noload and time_step: they clear the first
// words of the record, the file name and the message, and name the macro `place` (group and
// entry; 0 names none).
void clear_first_words(DispatchCall& c, int place) {
  c.par[0] = 0.0f;
  c.gpar[0] = 0.0f;
  c.ipar[0] = 0;
  c.group = place;
  c.entry = place;
  blank(c.texts.file_name);
  blank(c.msg80);
}

void fast_pm_noload(DispatchCall& c) {
  c.ierr = 0;
  clear_first_words(c, 1);
}

void fast_time_step(DispatchCall& c) { clear_first_words(c, 0); }

// calc_losses: the user points at the area whose magnet losses are wanted; a pick ended with
// key -1 gives the position in millimetres in par(2), par(3). A batch run asks nothing.
void loss_pick(DispatchCall& c) {
  const std::string prompt = blank_pad(" Select area  with pointer, terminate with <.>", 60);
  model::show_message_gr(23, 1, -80, prompt);
  model::show_message_gr(23, 1, 5, prompt);
  model::draw_model();
  float x = 0.0f, y = 0.0f;
  int key = 1;
  float pick_r = 0.0f, pick_phi = 0.0f;
  int pick_status = 1;
  if (control().batch_mode == 0) model::locate_rph(3, x, y, key, pick_r, pick_phi, pick_status);
  if (key != -1) return;
  c.par[1] = 1000.0f * x;
  c.par[2] = 1000.0f * y;
  std::array<float, 4> results{};
  std::string text;
  calc::fast_magnet_losses(c.par, results, text, c.ierr);
  for (std::size_t k = 0; k < results.size(); ++k) c.gpar[k] = results[k];
  if (c.ierr != 0) {
    write_mess(text);
    return;
  }
  show_loss_page(results[0], results[1], results[2], results[3]);
}

// RZV-Daten: the data sheet's values, then the curve files attached again.
// The salient-pole rotor: file choice, reading and run; its end names itself on the message
// line.
void sp_rotor_row(DispatchCall& c) {
  int status = 0;
  std::string message;
  sp_rotor(status, message);
  c.ierr = status != 0 ? 1 : 0;
}

void rzv_data(DispatchCall& c) {
  set_rzv_data(c.par, c.gpar, c.ipar);
  state().model.templates->mc_attach_count = 1;
  model::attach_mc_rzv();
}

// The end-winding leakage macros on the parameter record; leak_dist_wind shows its parameter
// mask again after the record, inputs and results (lines 13 to 18) for editing.
constexpr int kLeakMaskLines = 18;
template <auto Routine>
void leak_macro(DispatchCall& c) {
  std::array<int, 3> ints{};
  std::array<float, 3> reals{};
  std::string message;
  Routine(c.par, ints, reals, c.ierr, message);
  c.msg60 = blank_pad(message, 60);
}
void leak_dist_wind_mask(DispatchCall& c) {
  cad_param_mask(c.group, c.entry, c.par, c.texts.lines, c.texts.heading, kLeakMaskLines);
}

// The PM synchronous motor characteristics over speed: the mask by the macro's name.
void pm_syn_motor_row(DispatchCall& c) {
  const std::string_view name = c.name.text();
  const calc::PmSynMacro macro = name == "PM-Syn2S"   ? calc::PmSynMacro::Linear
                                 : name == "PM-Syn3S" ? calc::PmSynMacro::LinearRz
                                                      : calc::PmSynMacro::Rotating;
  calc::pm_syn_motor(c.par, c.gpar, c.ipar, c.ierr, macro);
}

// The universal motor's characteristic on the tables of an earlier simulation: the record's
// values are the fifteen motor values (armature length in metres), its reals the step record
// and its integers the speed limits.
void uni_motor_char_row(DispatchCall& c) {
  calc::MotorCharHeader header{};
  std::copy_n(c.par.begin(), header.size(), header.begin());
  const calc::MotorCharSteps steps = {c.gpar[0], c.gpar[1], c.gpar[2]};
  const calc::MotorSpeedRange speeds = {c.ipar[0], c.ipar[1]};
  calc::uni_motor_char(header, steps, speeds, c.ierr, c.msg60);
  std::copy(header.begin(), header.end(), c.par.begin());
}

// The universal-motor simulation on the record (the current file as read before).
void uni_motor_sim_row(DispatchCall& c) {
  calc::UniMotorInput input{};
  std::copy_n(c.par.begin(), input.size(), input.begin());
  calc::MotorCharSteps steps = {c.gpar[0], c.gpar[1], c.gpar[2]};
  calc::MotorSpeedRange speeds = {c.ipar[0], c.ipar[1]};
  calc::uni_motor_sim(input, steps, speeds, c.ierr, c.msg60);
  std::copy(input.begin(), input.end(), c.par.begin());
}

// The commutator-motor simulation; it lets the user choose its current file itself.
void com_motor_sim_row(DispatchCall& c) {
  calc::CmCurrentFile file;
  file.choose = [](std::string& path) {
    int status = 0;
    select_com_file(status, &path);
    return status;
  };
  file.before_path = [] { set_path_point_spacing(); };
  calc::cm_motor_sim(c.par, c.gpar, c.ipar, c.ierr, c.msg60, file);
}

// The PM and universal motor simulations after the current file was chosen and read.
void pm_motor_sim_row(DispatchCall& c) {
  select_com_file(c.ierr);
  if (c.ierr != 0) return;
  calc::PmMotorInput input{};
  std::copy_n(c.par.begin(), input.size(), input.begin());
  calc::MotorCharSteps steps = {c.gpar[0], c.gpar[1], c.gpar[2]};
  calc::MotorSpeedRange speeds = {c.ipar[0], c.ipar[1]};
  calc::pm_motor_sim(input, steps, speeds, c.ierr, c.msg60);
  std::copy(input.begin(), input.end(), c.par.begin());
}

// "3D-Ber": the field of the magnets of finite length in an observer plane.
void pm_3d_calc_row(DispatchCall& c) { pm_3d_calc(c.par, c.gpar, c.ipar); }

void uni_motor_sim_file_row(DispatchCall& c) {
  select_com_file(c.ierr);
  if (c.ierr == 0) uni_motor_sim_row(c);
}

using S = DispatchStep;
using G = RowGuard;
using P = RowPrep;
using M = RowMark;

// clang-format off
// The calculation names come first (step 7 of the front end); then the template, edit, design
// and fast-calculation names (step 11), each in the order the front end compares them. A
// template's row names it once, by its own name, and serves every name of its record that has
// no row of its own.
const DispatchRow kRows[] = {
    {.names = {"PM-Syn1S", "PM-Syn2S"}, .step = S::Calculation, .calc_set = true, .slot_after = 15, .run = pm_syn_motor_row},
    {.names = {"shortcircuit"}, .step = S::Calculation, .run = short_circuit},
    {.names = {"PM-Syn3S"}, .step = S::Calculation, .calc_set = true, .run = pm_syn_motor_row},
    {.names = {"com-motor_sim"}, .step = S::Calculation, .calc_set = true, .run = com_motor_sim_row},
    // The motor simulations run only after a current file has been selected.
    {.names = {"pm-motor_sim"}, .step = S::Calculation, .calc_set = true, .run = pm_motor_sim_row},
    {.names = {"uni-motor_sim"}, .step = S::Calculation, .calc_set = true, .run = uni_motor_sim_file_row},
    {.names = {"UNIVE2"}, .step = S::Calculation, .calc_set = true, .run = uni_motor_char_row},
    {.names = {"UNIVE3"}, .step = S::Calculation, .calc_set = true, .run = uni_motor_sim_row},
    {.names = {"MAGCRV"}, .step = S::Calculation, .calc_set = true, .run = curve_macro<model::makro_magcrv>},
    {.names = {"DEMCRV"}, .step = S::Calculation, .calc_set = true, .run = curve_macro<model::makro_demcrv>},
    {.names = {"DEMCRV_BR"}, .step = S::Calculation, .calc_set = true, .run = curve_macro<model::makro_demcrv_br>},
    {.step = S::Calculation, .group_60 = true, .run = pm_3d_calc_row},
    {.names = {"Gen_winding"}, .step = S::Calculation, .calc_set = true, .prep = P::ClearErr, .slot_after = 3, .winding_record = true, .run = gen_winding},
    {.names = {"GEN_CMM_WDG"}, .step = S::Calculation, .calc_set = true, .prep = P::ClearErr, .slot_after = 3, .winding_record = true, .run = gen_cmm_wdg},
    {.names = {"leak_tooth_wind"}, .step = S::Calculation, .calc_set = true, .slot_after = 31, .winding_record = true, .run = leak_macro<calc::calc_leak_tooth_wind>},
    {.names = {"leak_dist_wind"}, .step = S::Calculation, .calc_set = true, .slot_after = 31, .winding_record = true, .run = leak_macro<calc::calc_leak_dist_wind>, .run_after_record = leak_dist_wind_mask},
    {.names = {"leak_evol_wind"}, .step = S::Calculation, .calc_set = true, .slot_after = 31, .winding_record = true, .run = leak_macro<calc::calc_leak_evol_wind>},
    {.names = {"calc_losses"}, .step = S::Calculation, .calc_set = true, .slot_before = 17, .run = loss_pick},
    {.names = {"cal_i_beta"}, .step = S::Calculation, .calc_set = true, .slot_before = 16, .run = op_syn_motor_row},
    // Calculation names that only store the mask's values.
    {.names = {"asyn_motor"}, .step = S::Calculation, .calc_set = true},
    {.names = {"pm_syn_linmot"}, .step = S::Calculation, .calc_set = true},

    // ROTOR_1 records nothing itself: the front end keeps its run in the rotor slot.
    {.names = {"ROTOR_1"}, .slot_before = 2, .run = standard<model::nodechain_rotor_1>},
    {.names = {"STATOR_1"}, .run = standard<model::nodechain_stator_1>},
    {.names = {"Magnets_EMB"}, .run = standard<model::nodechain_magnets_emb>},
    {.names = {"STATOR_KW"}, .run = standard<model::nodechain_stator_kw>},
    {.names = {"PM_DM"}, .run = standard<model::nodechain_pm_dm>},
    {.names = {"Rotor_FC2"}, .run = standard<model::nodechain_rotor_fc2>},
    {.names = {"Rotor_FC"}, .run = standard<model::nodechain_rotor_fc>},
    {.names = {"ROTOR_2"}, .run = standard<model::nodechain_rotor_2>},
    {.names = {"STATOR_2"}, .run = standard<model::nodechain_stator_2>},
    {.names = {"ROTOR_3"}, .run = standard<model::nodechain_rotor_3>},
    {.names = {"STATOR_3"}, .prep = P::ZeroPar16And17, .run = standard<model::nodechain_s3>},
    {.names = {"STATOR_BG"}, .run = standard<model::nodechain_stator_bg>},
    {.names = {"ROTOR_KS2"}, .mark_after = M::Rotor, .run = standard<model::nodechain_rotor_ks2>},
    {.names = {"ROTOR_KS3"}, .run = standard<model::nodechain_rotor_ks3>},
    {.names = {"STATOR_KS2"}, .guard = G::P1AboveP2ElseReturn, .mark_after = M::Stator, .run = standard<model::nodechain_stator_ks2>},
    {.names = {"STATOR_KS3"}, .guard = G::P1AboveP2ElseReturn, .mark_after = M::Stator, .run = standard<model::nodechain_stator_ks3>},
    {.names = {"ROTOR_4"}, .run = standard<model::nodechain_rotor_4>},
    {.names = {"STATOR_4"}, .run = standard<model::nodechain_s4>},
    {.names = {"ROTOR_5"}, .mark_after = M::Rotor, .run = standard<model::nodechain_rotor_5>},
    {.names = {"STATOR_5"}, .mark_after = M::Stator, .run = standard<model::nodechain_s5>},
    {.names = {"STATOR_6_MAGN"}, .run = standard<model::nodechain_stator_6_magn>},
    {.names = {"STATOR_7"}, .mark_after = M::ByRadius, .run = standard<model::nodechain_r7>},
    {.names = {"ROTOR_SR"}, .run = standard<model::nodechain_rsr>},
    {.names = {"STATOR_SR"}, .run = standard<model::nodechain_stator_sr>},
    {.names = {"ROT_HSM"}, .run = standard<model::nodechain_hsm>},
    {.names = {"HOLE_TEETH"}, .run = standard<model::nodechain_hole_teeth>},
    {.names = {"HOLE_GENERAL"}, .run = standard<model::nodechain_hole_general>},
    {.names = {"HOLE_MULTI"}, .run = standard<model::nodechain_hole_multi>},
    {.names = {"Make_Ellipse"}, .slot_after = 23, .run = ellipse},
    {.names = {"Displ_Stat/Rot"}, .slot_after = 24, .run = displace},
    {.names = {"undo_disp"}, .slot_after = 25, .run = undo_displacement},
    {.names = {"rotate_angle"}, .slot_before = 26, .run = rotate_angle},
    {.names = {"cad_muster1"}},
    {.names = {"STATOR_KS1"}, .mark_after = M::ByRadius, .run = standard<model::nodechain_stator_ks1>},
    {.names = {"Linmot 4"}, .mark_after = M::Stator, .run = standard<model::nodechain_lim>},
    {.names = {"DB-ROTOR"}, .run = db_rotor},
    {.names = {"MAGNET_N"}, .mark_after = M::Rotor, .run = standard<model::nodechain_ma_n>},
    {.names = {"MAGNET"}, .mark_after = M::ByMagnetSide, .run = standard<model::nodechain_ma>},
    {.names = {"ROTOR_8"}, .run = standard<model::nodechain_rotor_8>},
    {.names = {"MAGNET_SHELL"}, .mark_after = M::Stator,
     .run = standard<model::nodechain_magnet_shell>},
    {.names = {"Magnet in Iron"}, .run = standard<model::nodechain_magnet_eb1>},
    {.names = {"Magnet Iron 2"}, .guard = G::P1AboveP2,
     .run = standard<model::nodechain_magnet_eb11>},
    {.names = {"Magnet Iron 4"}, .guard = G::P1AboveP2, .run = standard<model::nodechain_magnet_eb14>},
    {.names = {"Magnet Iron 5"}, .guard = G::P1AboveP2, .mark_after = M::Rotor,
     .run = standard<model::nodechain_magnet_eb16>},
    {.names = {"Magnet Iron 3"}, .guard = G::P1AboveP2, .mark_after = M::Rotor, .run = standard<model::nodechain_magnet_eb13>},
    {.names = {"Magnet Iron V"}, .mark_after = M::ByMagnetIronV, .run = standard<model::nodechain_magnet_v>},
    {.names = {"Magnet+Reluct"}, .guard = G::P1AboveP2, .mark_after = M::Rotor, .run = standard<model::nodechain_magnet_eb15>},
    {.names = {"Magnet_BG"}, .mark_after = M::Rotor, .run = magnet_bg},
    {.names = {"Magnet-Sector"}, .mark_after = M::ByMagnetIronV,
     .run = standard<model::nodechain_magnet_sector>},
    {.names = {"Magnet_ebm1"}, .run = standard<model::nodechain_single_magnet>},
    {.names = {"pm_motor_d"}, .prep = P::HistoryPreRecord, .run = standard<pm_dimensions>},
    {.names = {"ROTOR_SR_ASYN"}, .slot_before = 2, .run = standard<model::nodechain_rotor_sr_asyn>},
    {.names = {"JOCH_WELLE"}, .slot_before = 2, .run = joch_welle},
    {.names = {"Magnet-VAC"}, .slot_after = 2, .run = standard<model::nodechain_magnet_vac>},
    {.names = {"STAT_MOTOR_1", "Konussystem 1"}, .run = standard<calc::nodechain_stat_motor_1>},
    {.names = {"Mantel+Pol_R1"}, .run = standard<model::nodechain_rot_motor_1>},
    {.names = {"Konussystem 2"}, .run = standard<model::nodechain_stat_motor_2>},
    {.names = {"Mantel+Pol_R2"}, .run = standard<model::nodechain_rot_motor_2>},
    {.names = {"Konussystem 3"}, .run = standard<model::nodechain_stat_motor_3>},
    {.names = {"Mantel+Pol_R3"}, .run = standard<model::nodechain_rot_motor_3>},
    {.names = {"K3_63"}, .run = standard<model::nodechain_k3_63>},
    {.names = {"QB_ST_intern"}, .mark_before = M::Stator, .run = standard<model::nodechain_qb_stator_intern>},
    {.names = {"STATOR_flswi"}, .run = standard<model::nodechain_flux_swi>},
    {.names = {"QB_RT_extern"}, .mark_before = M::Rotor, .run = standard<model::nodechain_qb_rotor_extern>},
    {.names = {"RZV-Daten"}, .run = rzv_data},
    {.names = {"ROTOR_1PM"}, .mark_after = M::Rotor, .run = rotor_pm},
    // Names with a row of their own beside their template's: ROTOR_3PM marks the rotor before
    // the routine, the other flat-magnet rotors after it; the data sheet's Stator_OFREN and
    // Stator_HAOFN mark the stator, which STATOR_4 and STATOR_3 leave to the caller, and
    // Stator_HAOFN keeps par(16), par(17) (its tooth-face circle and strip).
    {.names = {"ROTOR_3PM"}, .mark_before = M::Rotor, .run = rotor_pm},
    {.names = {"Stator_OFREN"}, .mark_after = M::Stator, .run = standard<model::nodechain_s4>},
    {.names = {"Stator_OFRUN"}, .run = standard<model::nodechain_stator_s41>},
    {.names = {"Stator_HAOFN"}, .mark_after = M::Stator, .run = standard<model::nodechain_s3>},
    {.names = {"STATOR3_Linear"}, .prep = P::LinmotGapIfNoRotor, .mark_after = M::Stator, .run = standard<model::nodechain_slinear>},
    {.names = {"M-Sector-Lin"}, .prep = P::LinmotGapIfNoStator, .mark_after = M::Rotor, .run = standard<model::nodechain_m_sect_linear>},
    {.names = {"GWStator"}, .mark_after = M::Stator, .run = gw_stator},
    {.names = {"GWStator_auto"}, .run = standard<calc::gwstator_auto>},
    {.names = {"ld_lq_ide_alt"}, .run = ld_lq_ident_altern_row},
    {.names = {"ld_lq_ide_ana"}, .run = ld_lq_ident_ana_row},
    {.names = {"NUTSTREU"}, .run = sp_rotor_row},
    {.names = {"SP_ROTOR"}, .run = sp_rotor_row},
    {.names = {"MAKRO_AUTO"}, .prep = P::AutoPreset, .run = makro_auto_row},
    {.names = {"MAKRO_ASYN"}, .run = makro_asyn_row},
    {.names = {"STATOR_ASYN"}, .mark_after = M::Stator, .run = standard<model::nodechain_stator_asyn>},
    {.names = {"ROTOR_ASYN"}, .mark_after = M::Rotor, .run = standard<model::nodechain_rotor_asyn>},
    // Fast calculations: the current-shape file found last is handed over (not to time_step).
    {.names = {"mult_cal_fast", "mult_cal_f_cur"}, .prep = P::FileRefresh, .slot_after = 5,
     .run = fast_multi_row},
    {.names = {"psd_psq_fast", "psd_psq_f_cur"}, .prep = P::FileRefresh, .slot_after = 6, .run = fast_psid_psiq_row},
    {.names = {"ld_lq_fast", "ld_lq_f_cur"}, .prep = P::FileRefresh, .slot_after = 7, .run = fast_ld_lq_row},
    {.names = {"torq_calc", "torq_calc_cur"}, .prep = P::FileRefresh, .slot_after = 8, .run = fast_torque_row},
    {.names = {"cogg_calc", "cogg_calc_cur"}, .prep = P::FileRefresh, .slot_after = 9, .run = fast_cogging_row},
    {.names = {"pm_sym_loss"}, .prep = P::FileRefresh, .slot_after = 10, .run = fast_multi_loss_row},
    {.names = {"gen_out_file"}, .prep = P::FileRefresh, .run = gen_out_file},
    {.names = {"pm_sym_fast", "pm_sym_f_cur", "pm_sym_fast_lin"}, .prep = P::PmSymFast, .slot_after = 11, .run = fast_pm_syn_motor_row},
    {.names = {"mot_sym_fast"}, .prep = P::FileRefresh, .slot_after = 27, .run = mot_sym_fast},
    {.names = {"pm_sym_noload"}, .prep = P::FileRefresh, .slot_after = 12, .run = fast_pm_noload},
    {.names = {"time_step"}, .run = fast_time_step},
};
// clang-format on

bool serves(const DispatchRow& row, const FixedText<15>& name) {
  return std::any_of(row.names.begin(), row.names.end(), [&](std::string_view n) {
    return !n.empty() && name == n;
  });
}

void set_mark(RowMark mark, const DispatchCall& c) {
  auto& present = model::ndchn_state().tpl.stator_rotor_present;
  const float p1 = c.par[0], p2 = c.par[1], p10 = c.par[9];
  int side = -1;  // 0 stator, 1 rotor
  switch (mark) {
    case RowMark::None:
      return;
    case RowMark::Stator:
      side = 0;
      break;
    case RowMark::Rotor:
      side = 1;
      break;
    case RowMark::ByRadius:
      side = p1 > p2 ? 0 : (p2 > p1 ? 1 : -1);
      break;
    case RowMark::ByMagnetSide:
      side = p10 > p1 ? 1 : (p1 > p10 ? 0 : -1);
      break;
    case RowMark::ByMagnetIronV:
      side = p1 > p2 ? 1 : 0;
      break;
  }
  if (side >= 0) present[static_cast<std::size_t>(side)] = c.group;
}

void prepare(RowPrep prep, DispatchCall& c) {
  const auto& present = model::ndchn_state().tpl.stator_rotor_present;
  float& linmot_airgap = state().model.templates->linmot_airgap;
  switch (prep) {
    case RowPrep::None:
      break;
    case RowPrep::ZeroPar16And17:
      c.par[15] = 0.0f;
      c.par[16] = 0.0f;
      break;
    case RowPrep::LinmotGapIfNoRotor:
      if (present[1] == 0) linmot_airgap = 0.0f;
      break;
    case RowPrep::LinmotGapIfNoStator:
      if (present[0] == 0) linmot_airgap = 0.0f;
      break;
    case RowPrep::AutoPreset:
      c.par[0] = 1.0f;
      c.ipar[0] = 6;
      c.ipar[1] = 6;
      c.ipar[2] = 1;
      break;
    case RowPrep::PmSymFast:
      c.ipar[2] = 1;
      refresh_file_name(c.texts);
      break;
    case RowPrep::FileRefresh:
      refresh_file_name(c.texts);
      break;
    case RowPrep::ClearErr:
      c.ierr = 0;
      break;
    case RowPrep::HistoryPreRecord:
      pre_record_history(c);
      break;
  }
}

// The record of the winding and leakage macros: their slot named, and the counts of the run
// cleared (the tables keep no counts for them).
void winding_record(int slot, DispatchCall& c) {
  control().model_part_idx = slot;
  if (is_macro_place(c.group, c.entry)) {
    auto& s = state().model.cad_history->slot(slot);
    s.name = c.name.view();
    s.group = c.group;
    s.entry = c.entry;
  }
  c.gpar.fill(0.0f);
  c.ipar.fill(0);
  for (std::string& line : c.texts.count_lines) line.assign(static_cast<std::size_t>(c.texts.line_len), ' ');
}

const DispatchRow* find_row(DispatchStep step, const FixedText<15>& name, int group) {
  for (const DispatchRow& row : kRows) {
    if (row.step != step) continue;
    if (row.group_60 ? group == 60 : serves(row, name)) return &row;
  }
  return nullptr;
}

}  // namespace

const DispatchRow* find_dispatch_row(DispatchStep step, const FixedText<15>& name, int group) {
  if (const DispatchRow* row = find_row(step, name, group)) return row;
  const model::TemplateRecord* record = model::find_template_record(name.text());
  if (record == nullptr || record->name() == name.text()) return nullptr;
  return find_row(step, FixedText<15>(record->name()), group);
}

bool run_dispatch_row(const DispatchRow& row, DispatchCall& c) {
  if (row.guard != RowGuard::None && !(c.par[0] > c.par[1]))
    return row.guard == RowGuard::P1AboveP2;
  prepare(row.prep, c);
  // A call that fails leaves the model as it was, and so the marks of its sides: the marks at
  // the call come back, whichever the row or its routine set on the way.
  auto& present = model::ndchn_state().tpl.stator_rotor_present;
  const auto marks_at_call = present;
  set_mark(row.mark_before, c);
  if (row.slot_before > 0) control().model_part_idx = row.slot_before;
  const bool missing = row.run == nullptr && row.missing != nullptr;
  if (row.run != nullptr) {
    // The band a template lays is meshed in the air-gap order of the FE control data.
    state().model.templates->airgap_order = state().calc.fe_contr->el_order_ag;
    row.run(c);
  } else if (missing) {
    routine_not_available(row.missing, c.ierr);
  }
  if (row.winding_record && !missing) {
    winding_record(row.slot_after, c);
  } else if (row.slot_after > 0) {
    control().model_part_idx = row.slot_after;
  }
  if (c.ierr != 0) {
    present = marks_at_call;
  } else {
    set_mark(row.mark_after, c);
  }
  if (row.run_after_record != nullptr) row.run_after_record(c);
  // A run that could not start is not recorded in the history.
  if (missing) control().model_part_idx = 0;
  return true;
}

void routine_not_available(const char* name, int& ierr) {
  write_mess(std::string(name) + " is not available in this version");
  ierr = 1;
}

bool is_macro_place(int group, int entry) {
  return group >= 1 && group <= model::kCadGroups && entry >= 1 && entry <= model::kCadEntries;
}

void refresh_file_name(MaskTexts& texts) {
  if (texts.file_name_len <= 0) return;
  const auto n = static_cast<std::size_t>(std::min(texts.file_name_len, kDispatchFileLength));
  texts.file_name = blank_pad(state().model.templates->current_file, n);
}

}  // namespace quelm::ui
