// The parts of `init_defaults` for the multi-position and identification runs, the drawing,
// hardcopy and plot settings, the templates and data sheets, and the results that start empty.
#include <algorithm>
#include <string>

#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "base/control_state.h"
#include "calc/multi/loss_arrays.h"
#include "model/materials/loss_data.h"
#include "base/machine_param.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multi/multi_results.h"
#include "model/runs/multi_wdg_tab.h"
#include "store/defaults/default_state.h"
#include "io/files/model_file_state.h"
#include "model/templates/cad_param_table.h"
#include "model/materials/curve_data.h"
#include "model/materials/magnet_defaults.h"
#include "model/db/model_scans.h"
#include "model/chains/ndchn_state.h"
#include "model/templates/sp_rotor_common.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/winding_tables.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"

namespace quelm::store {

// Sets the control words one by one and does not replace the `MultiCtrl` object. A field added
// there without a line here keeps the value of the previous model when a new model is started.
void init_multi_position_defaults() {
  ProgramState& s = state();
  calc::MultiCtrl& m = *s.calc.multi_ctrl;
  m.nmove = 49;
  m.num_move_pos = 0;
  m.nsteps = 1;
  m.pos_wdg_count = 0;
  m.angle = 0.0f;
  m.move_action = 0;
  m.num_windings = 0;
  m.n_cur = 1;
  m.n_beta = 1;
  m.first_cur = 0.0f;
  m.last_cur = 1.0f;
  m.first_beta = -50.0f;
  m.last_beta = 0.0f;
  m.currents.fill(0.0f);
  m.phi_start = 0.0f;
  m.range_phi = 0.0f;
  m.further_words = {0, 1, 1};
  m.path_step = 1.0f;
  m.sim_macro_flag = 1;
  m.result_flag = 1;
  m.ident_word = 1;
  m.menu_words = {1, 7};
  m.sim_switches = {1, 1};
  m.ldlq_menu_flag = 1.0f;

  m.tpl_count_word = 5;
  m.loss_pos_words = 50;
  // The same start value as `speed` in `set_machine_defaults`. They are two fields, so a changed
  // default has to be entered in both places if they are to start equal.
  m.calc_speed = 3000.0f;
  m.fast_scale = 1.0f;
  m.exc_points = 100;
  m.load_ex_cur = 1.0f;
  m.loss_factor = 1.0f;
  m.pmsm_char_flag = 1;
  m.result_file_word = 30;
  m.move_step_div = 2;
  m.cur_opt_flag = 1;
  m.psid_psiq_flag = 1;
  m.ldlq_slot_flag = 1;
  m.field_loss_flag = 1;
  m.data_sheet_flag = 1;
  m.loss_variant_flags = {1, 1, 1};
  m.fast_words = {1.0f, 1.0f};
  m.pm_factor = 1.0f;
  m.loss_engine_factor = 1.0f;
  m.loss_engine_flags = {1, 1};
  m.ldlq_table_word = 1.0f;
  m.mp_loss_word = 1;
  m.slot_tpl_words = {1.0f, 1.0f};
  m.view_update_flag = 1;
  m.mesher_flag = 1;
  m.rotation_flag = 1;
  m.torque_draw_flag = 1;
  m.eval_force = 0;
  m.fast_current = 0.0f;
  m.torq_current = 0.0f;
  m.nloa_ex_cur = 0.0f;
  m.num_ie_steps = 1;
  m.beta_angle = 0.0f;
  m.exc_wdg_key = 0;

  // The multi-position run's words.
  m.snapshot_index = 1;
  m.snapshot_offset = 0;
  // Not the same word as `eval_force`, which starts at 0 above.
  m.force_eval = 1;
  m.exc_kind = 1;
  m.current_source = 3;
  m.move_start = 0.0f;
  m.travel_result = 0.0f;
  m.pos_loss_switch = 1;
  m.shape_phase = 0.0f;
  m.restart_word = 0;
  m.redraw_word = 0;
  m.keep_positions = 0;
  m.step_from_mesh = 0;
  m.step_count_mode = 0;
  m.reset_to_start = 1;
  m.phase_wdg_mode = 0;
  m.force_dens_eval = 0;
  m.run_type = 1;
  m.max_passes = 0;
  m.pos_counter = 0;
  m.skew_fit_flag = 0;
  // This is the run's own value and starts at 0; the `omega` of the machine parameters starts at
  // 314.15927.
  m.omega = 0.0f;
  m.loss_freq = 0.0f;
  m.machine_factor = 1.0f;
  m.parallel_flag = 0;
  m.extra_line_count = 0;
  m.extra_line_points.fill(0);
  m.extra_line_crossing.fill(0);
  // Replaced as a whole, unlike the words above: a member added to `MultiEvalWords` starts with
  // the value its type gives it and needs no line here.
  m.eval = calc::MultiEvalWords{};

  calc::MultiPosTab& p = *s.calc.multi_pos;
  // The entries of a group all get the same text, so a default name tells stator from rotor but
  // not one region from another.
  for (auto& name : p.stator_region_names) name = "stat";
  for (auto& name : p.rotor_region_names) name = "roto";

  // The per-winding tables start from zero before their own defaults are set.
  calc::MultiWdgTab& w = *s.calc.multi_wdg;
  // `std::fill_n` does not check the length, so the three arrays need at least 50 entries; entries
  // beyond the first 50 are left alone. `init_defaults` calls `init_wdg_tab_defaults` after this
  // function, and the reverse order would wipe what that call sets in these entries.
  std::fill_n(w.amplitude.begin(), 50, 0.0f);
  std::fill_n(w.kind.begin(), 50, 0);
  std::fill_n(w.keys.begin(), 50, 0);
}

void init_drawing_defaults() {
  ProgramState& s = state();
  grf::DrawParam& d = s.grf.view->draw_param;
  d.arc_tolerance = 0.01f;
  d.overview_flag = 0;
  d.overview_window = {-1.0f, 1.0f, -1.0f, 1.0f};
  d.overview_prev = {-1.0f, 1.0f, -1.0f, 1.0f};
  d.overview_words = {0, 0};
  d.view_switch = false;

  grf::PlotState& p = *s.grf.plot;
  p.plot_colour = 8;
  // The three colours are copies of the view's background colour at this moment. It is not set in
  // this function, so it must have its start value before the call, and a later change of it does
  // not reach the copies.
  p.plot_bg = s.grf.view->background_colour;
  p.curve_colour = s.grf.view->background_colour;
  p.colour_word = s.grf.view->background_colour;
  p.report_words = {11, 7};
  p.report_scales = {1.0f, 1.0f};
  p.report_word_5 = 7;

  *s.grf.disp_panel = grf::DispPanelState{};
  // Must follow the replacement of the whole panel state, which would otherwise overwrite the -1
  // entries.
  s.grf.disp_panel->panel.fill(-1.0f);
  s.grf.flux_lines->num_flines = 20;
  s.grf.flux_lines->line_density = 1;
  s.grf.flux_lines->contour_word = 0;
  s.grf.view->graphics_mode = 1;
  s.grf.view->bar_right_edge = -1.0f;  // no text bar shown

  grf::HardcopyParam& h = *s.grf.hardcopy;
  h.device = grf::kHardcopyPsColour;
  h.size_x = h.size_y = 40.0f;
  h.portrait_x = h.portrait_y = 40.0f;
  h.landscape_x = h.landscape_y = 17.5f;
  h.orientation = 1;
  h.paper = 1;
  h.meta_name_switch = true;
  h.hardcopy_request = 1;

  s.model.curves->view_word = 1.0f;

  model::CadExchangeSettings& cad = *s.model.cad_exchange;
  cad.conversion_switches = {1, 1, 2};
  cad.words_a = {0, 0};
  cad.scales = {1.0f, 1.0f};
  cad.words_b = {0, 1, 1, 1, 1};
  cad.text = "0";
  // 0.12 is also the start value of `quad_slim_ratio` and of `mesh_test_factor`. The three are
  // independent fields, and changing one default leaves the others as they are.
  cad.slim_tolerance = 0.12f;

  grf::FieldEvalPlot& f = *s.grf.field_eval_plot;
  f.mode = 2;
  f.window = {0.0f, 1.0f, 1.0f, 0.0f};
  f.words = {1.0f, 1.0f};
  f.pairs = {{{2, 1}, {4, 4}, {8, 1}}};
  f.switches = {1, 1};
  f.table_count = 11;
  f.table_switch = 1;
  f.plot_switch = 1;
  f.title = "   FLUX DENSITY ";
  f.y_name = " |B|";
  f.x_title = "DISTANCE  [m]";
  f.y_title = " |B| [T]";
  // The tables are labelled in degrees, while the single plot's `x_title` above is in metres.
  for (auto& t : f.table_x_titles) t = "DISTANCE  [Degr]";
}

void init_template_defaults() {
  ProgramState& s = state();
  model::TemplateState& t = *s.model.templates;
  t.nc_menu_value = 1.0f;
  t.nc_menu_word = 2;
  t.nc_menu_value_2 = 50.0f;
  t.nc_menu_word_2 = 3;
  t.nc_limits = {1000.0f, 1000.0f};
  t.mesh_test_factor = 0.12f;
  t.nc_transform_switch = 1;
  t.nc_geometry_switch = 1;
  t.macro_select_flag = 1;
  t.tpl_switches = {1, 1, 1};
  t.slot_tpl_word = 1;
  t.dispatcher_word = 1;
  // No script file yet; the FE control data go into the first file header.
  model::ScriptExportState& x = t.script_export;
  x.script_export_on = 0;
  x.script_unit = 0;
  x.script_file_name.clear();
  x.script_header_done = 0;
  x.script_new_model = 0;
  x.script_fe_contr_pending = 1;
  x.script_recording = 0;
  x.fe_block_switch = 0;
  x.script_makes_model = 0;
  t.calc_param_switch = 0;
  t.real_count_switch = 0;
  t.situation_confirm = 0;

  model::TplEntryList& list = *s.model.tpl_entries;
  // Blanks the names alone. Apart from `codes[1]` of entry 0, set below, the codes keep what they
  // held, so a blank name does not mean that an entry's codes are 0.
  for (auto& e : list.entries) e.name.blank();
  list.entries[0].codes[1] = 1;  // the cleared marker of entry 0
  list.list_word = 1;
  list.n_high = 0;

  model::TplParamRec& r = *s.model.tpl_params;
  r.num_cur_steps = 1.0f;
  r.nu_beta_steps = 1.0f;
  r.nodedist = 1.0f;
  // Independent of `first_beta` in the multi-position control, which starts at -50.
  r.beta_min = -40.0f;
  r.model_file_words = {205.0f, -0.01f, 1.0f, 1.0f};
  r.further_word = 1.0f;
  r.move_action = 0.0f;
  r.outside_diam = 0.0f;
  r.magn_perm = 0.0f;
  r.mcvkey_mshaft = 0;

  model::SpRotorCommon& sp = *s.model.sp_rotor;
  sp.muer_keil = sp.lfe_div_li_r = sp.jw_nodedist_jw2 = sp.jw_muer_welle2 = sp.i_0_rel = 1.0f;
  sp.muer_case = 1.0f;
  sp.switches = {1, 1, 0};
}

// Collects start values that other steps have already set, so in `init_defaults` it must come
// after the machine, magnet and loss defaults. With these the list receives, for example, arm
// length 1, copper temperature 20, fill factor 0.45, copper length 140, remanence 1.2 and speed
// 3000. They are copies: changing a default in its own routine carries over here, but a change
// made after this call does not.
void init_rzv_data() {
  ProgramState& s = state();
  const MachineParam& m = *s.base.machine;
  const model::CuLossParams& cu = *s.model.cu_loss;
  const model::FeLossCoeffs& fe = *s.model.fe_loss;
  const CtrlWordBlock& w = s.base.control->ctrl_word_block;
  // The values are told apart by position alone. The zeros hold places, so inserting or dropping
  // one moves everything behind it; the speed, for instance, is the nineteenth value.
  s.model.templates->rzv_data = {205.0f,
                           0.0f,
                           0.0f,
                           0.0f,
                           0.0f,
                           0.0f,
                           m.arm_length,
                           m.num_par_wdgs,
                           m.skew_angle,
                           w.real(kWordMagnTemp),
                           cu.contemp[1],
                           cu.cufilfact[1],
                           cu.culength[1],
                           fe.ch[1],
                           fe.cw[1],
                           s.model.magnet->remanence,
                           w.real(model::kWordMagnetPerm),
                           0.0f,
                           m.speed};
}

void clear_template_history() {
  model::CadParamHistory& h = *state().model.cad_history;
  for (std::size_t k = 0; k < h.slots.size(); ++k) {
    if (!h.slots.made(k)) continue;  // a slot not yet written holds these values
    auto& slot = h.slots[k];
    slot.name.blank();
    for (auto& label : slot.count_labels) label.blank();
    for (auto& label : slot.labels) label.blank();
    slot.values.fill(0.0f);
  }
  // History slot 5 keeps a parameter set of its own.
  auto& v = h.slot(5).values;
  // Written after the loop, which would set these values back to 0. The seven numbers go to
  // indices 0 to 6.
  const float start[7] = {0.0f, 0.0f, 0.0f, 1.0f, 3.0f, 0.0f, 12.0f};
  std::copy(std::begin(start), std::end(start), v.begin());
  // Fills indices 7 to 21, fifteen values, directly behind the seven copied above. The array
  // therefore needs at least 22 entries, and those from index 22 on are not written here.
  std::fill(v.begin() + 7, v.begin() + 22, 50.0f);
}

void clear_result_blocks() {
  ProgramState& s = state();
  *s.calc.ident_grid = calc::IdentGrid{};
  *s.calc.results = calc::CalcResults{};
  *s.calc.result_values = calc::CalcResultValues{};
  // Cleared member by member because the same object holds the region names that
  // `init_multi_position_defaults` has already set. Assigning a fresh `MultiPosTab` would lose
  // them.
  calc::MultiPosTab& p = *s.calc.multi_pos;
  p.exc_table_1.fill(0.0f);
  p.exc_table_2.fill(0.0f);
  p.results = calc::PosResultTables{};
  p.results_valid = false;
  p.loss_layer_count = 0;
  p.load_pos_count = 0;
  p.noload_pos_count = 0;
  s.model.windings->coil_ref_points = model::CoilRefPoints{};
  model::TplGeomState& geom = s.model.ndchn->tpl;
  geom.coil_ref_extra.fill(0.0f);
  geom.coil_ref_extra_2.fill(0.0f);
  geom.airgap_corners.clear();
  geom.airgap_corner_words.fill(0.0f);
  // These keys are kept outside the database and `init_counters` does not reach them. Left
  // standing, they could name unrelated nodes of the next model.
  s.model.teeth_feet->count = 0;
  s.model.teeth_feet->keys.fill(0);
  calc::LossLists& l = *s.calc.loss_lists;
  // The magnet lists are emptied through their counts; the stored keys are not erased. Code that
  // reads them has to stop at the count.
  l.magnet_se_count = 0;
  l.magnet_ele_count.fill(0);
  calc::FcPathPoints& fc = *s.calc.fc_path;
  fc.count = 0;
  fc.control = 0;
  fill_column(fc.x, 0.0f);
  fill_column(fc.y, 0.0f);
  s.calc.move_paths->count = 0;
  s.calc.move_paths->points.fill(0);
  // The counts alone are reset here too, and the entries behind them keep their old contents.
  s.model.slot_sides->count_1 = 0;
  s.model.slot_sides->count_2 = 0;
  // Resets the two maxima of each set and nothing else in it.
  for (auto& set : s.calc.force_dens->sets) set.max_1 = set.max_2 = 0.0f;
  s.calc.multi_mu->count_a = 0;
  s.calc.multi_mu->count_b = 0;
  s.io.model_file->reserved_floats.fill(0.0f);
}

// Builds the names from the index without leading zeros: index 7 gives PLT7, FOFO7 and PLT27,
// index 11 gives PLT11, FOFO11 and PLT211. The names stay distinct because the index ends at 11.
// With 21 entries the plain name of index 20 would be PLT20, which is already the PLT2 name of
// index 0.
void init_plot_names() {
  calc::MultiPosTab& p = *state().calc.multi_pos;
  for (int i = 0; i < 12; ++i) {
    std::string n = std::to_string(i);
    p.plot_names[static_cast<std::size_t>(i)] = "PLT" + n;
    p.force_names[static_cast<std::size_t>(i)] = "FOFO" + n;
    p.plot2_names[static_cast<std::size_t>(i)] = "PLT2" + n;
    for (int k = 1; k <= 3; ++k) {
      // Index 0 gets one name, PLT301. Its places for k = 2 and 3 are not written and keep their
      // contents.
      if (i == 0 && k > 1) continue;
      // The text has the index before k, while the array is addressed by k - 1 first: index 5 with
      // k = 2 gives PLT352, stored in row 1, column 5.
      p.plot3_names[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(i)] =
          "PLT3" + n + std::to_string(k);
    }
  }
}

}  // namespace quelm::store
