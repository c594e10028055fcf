/*
 * Checks the start values of the program state, and that a new model begins with the same values
 * as the program itself. The first tests compare single settings with tables of expected numbers;
 * later ones change the state, run init_main_settings and then init_defaults, and look at what
 * remains. They work on the shared object behind state(). Some call reset_state first, while
 * several others read the state as they find it and so need one that still holds its start values.
 * The closing tests cover the large tables: copies must be independent, and planes that the
 * defaults leave alone must stay unmade.
 */
#include "store/defaults/default_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "store/defaults/main_settings.h"
#include "base/program_state.h"
#include "calc/eval/eval_state.h"
#include "calc/multi/calc_results.h"
#include "base/control_state.h"
#include "calc/multi/loss_arrays.h"
#include "model/materials/loss_data.h"
#include "base/machine_param.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multi/multi_results.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/solver/solver_control.h"
#include "grf/grf_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "store/modelfile/param_file.h"
#include "model/templates/cad_param_table.h"
#include "model/materials/curve_data.h"
#include "model/windings/excitation.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/mc_key_curves.h"
#include "model/materials/mech_model_data.h"
#include "model/materials/mech_therm_data.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/chains/ndchn_state.h"
#include "model/templates/sp_rotor_common.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/winding_tables.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"

namespace quelm::io {
namespace {

// One value of the default state and its start value. Floats are compared as the 32-bit values
// the program stores.
struct Expect {
  // The auto parameters make this a constructor template, so one table can mix integers, flags and
  // floats. Both operands pass through double, which holds each float and 32-bit integer exactly,
  // so nothing is lost before check narrows them.
  Expect(const char* w, auto a, auto e)
      : what(w), actual(static_cast<double>(a)), expected(static_cast<double>(e)) {}
  // Only the pointer is kept. The rows pass string literals, which live for the whole run; a
  // temporary string's c_str() would not do unless it outlives the table.
  const char* what;
  double actual;
  double expected;
};

void check(const std::vector<Expect>& table) {
  for (const Expect& e : table) {
    SCOPED_TRACE(e.what);
    // Narrowing both sides lets a decimal literal match the stored float: 0.2 as a double differs
    // from 0.2f, but the two are equal after the cast. Integers above 16777216 could merge with
    // their neighbours here; the integers tabled below are far smaller. A failed row does not stop
    // the loop, so one run reports each wrong value.
    EXPECT_EQ(static_cast<float>(e.actual), static_cast<float>(e.expected));
  }
}

// The tables of the default state. Three values depart from them and are kept, because the files
// would not give the tabled values back: parallel windings start at 1.0, not 0.0 (the parameter
// file reads a count outside 2..2000 back as 1.0), field-menu parameter A at 10.0, not 0.0 (read
// back as 10.0 outside 0.01..2000), and the air-gap element order at 1 (a model file read gives
// 1 for 0).
TEST(DefaultState, ControlSolverAndMachineWordsStartAtTheirDefaults) {
  // Makes the rows independent of the tests that ran before in the same process.
  reset_state();
  ProgramState& s = state();
  // Labels count from 1 while the arrays count from 0, so "menu tolerance 2" is
  // menu_tolerances[1]. Some defaults agree across records and should be changed together: MAXIT
  // and num_nonl_it are both 300, GLBLIM and error_perm both 0.01, and the tabled omega equals 2 *
  // pi * 3000 / 60 for the tabled speed of 3000.
  check({
      {"coord_system", s.base.control->coord_system, 2},
      {"model_file_form", s.io.file_dir_table->model_file_form, 1},
      {"model_input_form", s.io.file_dir_table->model_input_form, 1},
      {"data_input_form", s.io.file_dir_table->data_input_form, 1},
      {"data_output_form", s.io.file_dir_table->data_output_form, 1},
      {"DEVICE", s.base.control->device, 1},
      {"field_freq", s.base.control->field_freq, 0},
      {"direct_solver", s.base.control->direct_solver, 1},
      {"ndchn_order_flag", s.base.control->ndchn_order_flag, 1.0},
      {"graphics on", s.grf.view->graphics_on, 1},
      {"data_layout_no", s.io.model_file->data_layout_no, 770},
      {"reserved int 1", s.io.model_file->reserved_ints[0], 1},
      {"MAXIT", s.calc.solver->maxit, 300},
      {"relax_fact", s.calc.solver->relax_fact, 0.2f},
      {"maxcop", s.calc.solver->maxcop, 0.0001f},
      {"refinement levels", s.calc.solver->reflim, 2},
      {"GLBLIM", s.calc.solver->glblim, 0.01f},
      {"ERRCRI", s.calc.solver->errcri, 2},
      {"REFINE", s.calc.solver->refine, 0},
      {"menu tolerance 2", s.calc.solver->menu_tolerances[1], 0.0009f},
      {"field-menu A (kept: 10.0, not 0.0)", s.calc.solver->field_menu_a, 10.0},
      {"field-menu B", s.calc.solver->field_menu_b, 1.0},
      {"AC-solution word", s.calc.solver->ac_solution_word, 1.0},
      {"num_nonl_it", s.calc.fe_contr->num_nonl_it, 300.0},
      {"error_perm", s.calc.fe_contr->error_perm, 0.01f},
      {"air-gap element order (kept: 1.0, not unset)", s.calc.fe_contr->el_order_ag, 1.0},
      {"word after MAXIT", s.calc.solver->maxit_word, 1},
      {"permode", s.calc.solver->permode, 0},
      {"menu tolerance 1", s.calc.solver->menu_tolerances[0], 0.001f},
      {"watch element", s.calc.solver->watch_element, 0},
      {"watch flag", s.calc.solver->watch_flag, 0},
      {"perm_mode", s.calc.fe_contr->perm_mode, 0.0},
      {"b_min", s.calc.fe_contr->b_min, 0.0},
      {"allow_demagn", s.calc.fe_contr->allow_demagn, 0.0},
      {"elem_order_flag", s.base.control->elem_order_flag, 1},
      {"mesh_order_setting", s.base.control->mesh_order_setting, 1},
      {"order word", s.base.control->order_word, 1},
      {"model_part_idx", s.base.control->model_part_idx, 0},
      {"ndchn_with_nodes", s.base.control->ndchn_with_nodes, 1},
      {"nonlin norm", s.calc.nonlin->norm, 1.0},
      {"pole pairs", s.base.machine->num_pol_pair, 0},
      {"npols_gen", s.base.machine->npols_gen, 1},
      {"arm_length", s.base.machine->arm_length, 1.0},
      {"parallel windings (kept: 1.0, not 0.0)", s.base.machine->num_par_wdgs, 1.0},
      {"skew angle", s.base.machine->skew_angle, 0.0},
      {"NSKEW", s.base.machine->nskew, 0},
      {"fc_radius", s.base.machine->fc_radius, 0.0},
      {"num_phases", s.base.machine->num_phases, 3},
      {"num_wdg_layers", s.base.machine->num_wdg_layers, 1},
      {"model factor", s.base.machine->model_factor, 1.0},
      {"simulation flag", s.base.machine->sim_flag, 1},
      {"speed", s.base.machine->speed, 3000.0},
      {"tot_num_slot", s.base.machine->tot_num_slot, 12},
      {"num_slots_gen", s.base.machine->num_slots_gen, 3},
      {"movement period", s.base.machine->move_period, 0.0},
      {"omega", s.base.machine->omega, 314.15927f},
      {"conductivity", s.base.machine->conductivity, 5.6e7f},
      {"induction-machine value", s.base.machine->induction_value, 230.0},
      {"code A", s.store.param_words->code_a, 1},
      {"code B", s.store.param_words->code_b, 1},
  });
}

TEST(DefaultState, MagnetLossAndMaterialDataStartAtTheirDefaults) {
  reset_state();
  ProgramState& s = state();
  // One block holds reals and integers side by side, read through real() and integer(). The index
  // is one less than the word number in the label: integer(3) is word 4.
  const CtrlWordBlock& w = s.base.control->ctrl_word_block;
  // Two ways of indexing meet in this table. The loss and curve-key tables are indexed by the set
  // or key number itself, so basind[1] is set 1, while the mechanical and thermal tables use the
  // number minus one, so emodul[3] is set 4. The inverse permeability follows from the row above
  // it: 1 / 1.05 = 0.952381, so a new default for one needs a new one for the other.
  check({
      {"remanence", s.model.magnet->remanence, 1.2f},
      {"temcoefbr", s.model.magnet->temcoefbr, -0.1f},
      {"relperm (word 3)", w.real(model::kWordMagnetPerm), 1.05f},
      {"inverse relperm (word 56)", w.real(model::kWordMinMagnetReluc), 0.952381f},
      {"magn_temp (word 43)", w.real(kWordMagnTemp), 20.0},
      {"magnet loss value (word 45)", w.real(kWordMagnLossValue), 22.507904f},
      {"magncond (word 52)", w.real(kWordMagnCond), -10.0},
      {"control flag (word 4)", w.integer(3), 1},
      {"model-file word (word 58)", w.integer(kWordModelFileWord), 2},
      {"winding word (word 59)", w.integer(kWordWindingWord), 3},
      {"thermal value (word 32)", w.real(kWordThermValue1), 7.6f},
      {"basind set 1", s.model.fe_loss->basind[1], 1.5f},
      {"hc_min behind basind", s.model.fe_loss->basind[6], 95.0},
      // The colour scale of the flux-density plots: 0 to 2.4 T, as the FE control data's
      // default m.b_max sets it.
      {"colour scale minimum", s.model.fe_loss->basind[model::kColourScaleMin], 0.0},
      {"colour scale maximum", s.model.fe_loss->basind[model::kColourScaleMax], 2.4f},
      {"base-frequency word 3", s.model.fe_loss->basfreq[3], 50.0},
      {"cw word 3", s.model.fe_loss->cw[3], 0.5},
      {"spweight set 2", s.model.fe_loss->spweight[2], 7.65f},
      {"ffactor set 1", s.model.mc_key_curves->mck_fillf[1], 1.0},
      {"cufilfact set 1", s.model.cu_loss->cufilfact[1], 0.45f},
      {"culength set 2", s.model.cu_loss->culength[2], 140.0},
      {"culength word 3", s.model.cu_loss->culength[3], 1.0},
      {"cuconduct set 1", s.model.cu_loss->cuconduct[1], 5.6e7f},
      {"conductor value", s.model.cu_loss->conductor_value, 8.93f},
      {"js_all of curve key 20", s.model.mc_key_curves->mck_js_all[20], 2.15f},
      {"base frequency of curve key 1", s.model.mc_key_curves->mck_base_freq[1], 50.0},
      {"base induction of curve key 20", s.model.mc_key_curves->mck_base_ind[20], 1.5},
      {"emodul set 4", s.model.mech_materials->emodul[3], 2.1e11f},
      {"density set 1", s.model.mech_materials->density[0], 7600.0},
      {"thexp set 2", s.model.therm_materials->thexp[1], 1.1e-5f},
      {"thermal scalar 5", s.model.therm_materials->menu_scalar_5, 0.03f},
      {"temperature factor", s.model.magnet->temp_factor, 1.0},
      {"temcoefhc", s.model.magnet->temcoefhc, -0.1f},
      {"remanence menu 1", s.model.magnet->remanence_menu[0], 0.4f},
      {"contemp", s.model.magnet->contemp, 20.0},
      {"spconweight", s.model.magnet->spconweight, 7.6f},
      {"conrelperm", s.model.magnet->conrelperm, 100.0},
      {"conduct", s.model.magnet->conduct, 1.0e7f},
      {"basfreq set 1", s.model.fe_loss->basfreq[1], 50.0},
      {"indcoef set 2", s.model.fe_loss->indcoef[2], 2.0},
      {"hyscoef set 1", s.model.fe_loss->hyscoef[1], 1.0},
      {"edycoef set 1", s.model.fe_loss->edycoef[1], 2.0},
      {"ch set 1", s.model.fe_loss->ch[1], 4.0},
      {"loss flag", s.model.fe_loss->loss_flag, 1},
      {"conheight set 1", s.model.cu_loss->conheight[1], 0.0},
      {"contemp set 2", s.model.cu_loss->contemp[2], 20.0},
      {"numlayers set 1", s.model.cu_loss->numlayers[1], 1.0},
      {"model-file value", s.model.cu_loss->model_file_value, 1.0e7f},
      {"poison set 1", s.model.mech_materials->poison[0], 0.3f},
      {"thcond set 2", s.model.mech_materials->thcond[1], 30.0},
      {"thcap set 3", s.model.mech_materials->thcap[2], 480.0},
      {"slot insulation set 1", s.model.therm_materials->slot_insul[0], 1.0},
      {"thermal scalar 1", s.model.therm_materials->menu_scalars[0], 0.15f},
      {"thermal scalar 4", s.model.therm_materials->menu_scalars[3], 100.0},
      {"ch of curve key 3", s.model.mc_key_curves->mck_ch[3], 2.0},
      {"cw of curve key 3", s.model.mc_key_curves->mck_cw[3], 3.0},
      {"spec weight of curve key 5", s.model.mc_key_curves->mck_spec_weight[5], 7.65f},
  });
}

TEST(DefaultState, MultiPositionDrawingAndTemplateStateStartAtTheirDefaults) {
  // Unlike the two tests above, this one does not reset first: it expects the start values to be
  // standing when it runs.
  ProgramState& s = state();
  // The history is addressed by slot number from 1, but the values inside a slot by index from 0:
  // "slot 5 value 7" is slot(5).values[6], the same cell that the closing test reads as
  // slots[4].values[6]. Amplitude 200 is likewise amplitude[199].
  check({
      {"NMOVE", s.calc.multi_ctrl->nmove, 49},
      {"NSTEPS", s.calc.multi_ctrl->nsteps, 1},
      {"first beta", s.calc.multi_ctrl->first_beta, -50.0},
      {"last current", s.calc.multi_ctrl->last_cur, 1.0},
      {"result-file word", s.calc.multi_ctrl->result_file_word, 30},
      {"calculation speed", s.calc.multi_ctrl->calc_speed, 3000.0},
      {"winding amplitude 200", s.calc.multi_wdg->amplitude[199], 1.0},
      {"winding kind 1", s.calc.multi_wdg->kind[0], -10},
      {"integer table", s.calc.multi_wdg->int_table[49], -1},
      {"per-winding table", s.calc.multi_wdg->table_b[11][1], 20},
      {"flux lines", s.grf.flux_lines->num_flines, 20},
      {"hardcopy device", s.grf.hardcopy->device, 3},
      {"portrait x", s.grf.hardcopy->portrait_x, 40.0},
      {"landscape y", s.grf.hardcopy->landscape_y, 17.5},
      {"orientation", s.grf.hardcopy->orientation, 1},
      {"plot curve colour", s.grf.plot->curve_colour, 7},
      {"diagram colour", s.grf.plot->plot_colour, 8},
      {"diagram background", s.grf.plot->plot_bg, 7},
      {"background", s.grf.view->background_colour, 7},
      {"panel word", s.grf.disp_panel->panel[3], -1.0},
      {"arc tolerance", s.grf.view->draw_param.arc_tolerance, 0.01f},
      {"view window xmin", s.grf.kernel->zoom_window[0], -1.0},
      {"max_dist", s.grf.view->max_dist, 0.012f},
      {"shrink", s.grf.view->draw_param.shrink, 1.0},
      {"beta_min", s.model.tpl_params->beta_min, -40.0},
      {"tpl_param_rec word", s.model.tpl_params->model_file_words[1], -0.01f},
      {"mesh-test factor", s.model.templates->mesh_test_factor, 0.12f},
      {"macro-selection flag", s.model.templates->macro_select_flag, 1},
      {"dispatcher word", s.model.templates->dispatcher_word, 1},
      {"cleared marker of entry 0", s.model.tpl_entries->entries[0].codes[1], 1},
      {"history slot 5 value 5", s.model.cad_history->slot(5).values[4], 3.0},
      {"history slot 5 value 7", s.model.cad_history->slot(5).values[6], 12.0},
      {"history slot 5 value 22", s.model.cad_history->slot(5).values[21], 50.0},
      {"history slot 5 value 23", s.model.cad_history->slot(5).values[22], 0.0},
      {"muerKeil", s.model.sp_rotor->muer_keil, 1.0},
      {"field-plot mode", s.grf.field_eval_plot->mode, 2},
  });
  // Texts cannot go through Expect, which turns its operands into numbers. Where view() is
  // compared, the padding blanks count, as in the eight characters of "stat    "; the strings
  // expected from text() carry no trailing blanks.
  EXPECT_TRUE(s.grf.hardcopy->meta_name_switch);
  EXPECT_EQ(s.grf.field_eval_plot->title.view(), "   FLUX DENSITY ");
  EXPECT_EQ(s.grf.field_eval_plot->table_x_titles[4].text(), "DISTANCE  [Degr]");
  EXPECT_EQ(s.calc.multi_pos->stator_region_names[9].view(), "stat    ");
  EXPECT_EQ(s.calc.multi_pos->rotor_region_names[0].text(), "roto");
  EXPECT_EQ(s.model.cad_exchange->text.text(), "0");
}

TEST(DefaultState, ColourTableStartsWithTheNineteenColours) {
  // colour_var counts its entries from 1, so entry k is compared with expected[k - 1]; entry 8,
  // for example, has to be expected[7], which is 10.
  const std::int32_t expected[19] = {8, 2, 8, 8, 8, 8, 8, 10, 8, 8, 8, 3, 1, 1, 4, 8, 4, 3, 5};
  for (int k = 1; k <= 19; ++k) EXPECT_EQ(grf::colour_var(k), expected[k - 1]) << "entry " << k;
  // This control word holds a colour of its own, and it has to agree with entry 5 of the table:
  // expected[4] is 8 as well.
  EXPECT_EQ(state().base.control->ctrl_word_block.integer(kWordColour5), 8);
  EXPECT_EQ(state().grf.view->colour_count, 19);
}

TEST(DefaultState, PlotNameTablesHoldTheirNumberedNames) {
  // The names are numbered from 0 and padded to a fixed width, so "PLT0 " carries one blank to be
  // as long as "PLT11". view() is used to check that padding too.
  const calc::MultiPosTab& p = *state().calc.multi_pos;
  EXPECT_EQ(p.plot_names[0].view(), "PLT0 ");
  EXPECT_EQ(p.plot_names[11].view(), "PLT11");
  EXPECT_EQ(p.force_names[0].view(), "FOFO0 ");
  EXPECT_EQ(p.force_names[11].view(), "FOFO11");
  EXPECT_EQ(p.plot2_names[11].view(), "PLT211");
  // These names are PLT3, then the entry index, then the table index plus one. Table 0, entry 0
  // gives PLT3 0 1, written "PLT301 "; table 1, entry 1 gives "PLT312 "; table 2, entry 11 gives
  // "PLT3113", which fills the seven characters.
  EXPECT_EQ(p.plot3_names[0][0].view(), "PLT301 ");
  EXPECT_EQ(p.plot3_names[0][11].view(), "PLT3111");
  EXPECT_EQ(p.plot3_names[1][1].view(), "PLT312 ");
  EXPECT_EQ(p.plot3_names[2][11].view(), "PLT3113");
  // Entry 0 of tables 2 and 3 and the last five entries are left alone.
  EXPECT_TRUE(p.plot3_names[1][0].is_blank());
  EXPECT_TRUE(p.plot3_names[0][12].is_blank());
}

TEST(DefaultState, DataSheetRecordTakesTheMachineDataAtTheTimeItIsFilled) {
  // Nineteen values are given and the remaining thirteen elements become 0. The comparison covers
  // the whole array, so a value written behind element 18 would fail it as well.
  const std::array<float, 32> at_start = {205.0f, 0,    0,     0,     0,      0,      1.0f,
                                          1.0f,   0.0f, 20.0f, 20.0f, 0.45f,  140.0f, 4.0f,
                                          2.0f,   1.2f, 1.05f, 0,     3000.0f};
  EXPECT_EQ(state().model.templates->rzv_data, at_start);

  // The record holds copies, so new machine data reach it only when init_rzv_data runs again. The
  // three sources changed here land in elements 6, 9 and 18, which held 1.0, 20.0 and 3000.0 at
  // the start.
  state().base.machine->arm_length = 0.2f;
  state().base.machine->speed = 1500.0f;
  state().base.control->ctrl_word_block.set_real(kWordMagnTemp, 80.0f);
  store::init_rzv_data();
  const auto& r = state().model.templates->rzv_data;
  EXPECT_EQ(r[6], 0.2f);
  EXPECT_EQ(r[9], 80.0f);
  EXPECT_EQ(r[18], 1500.0f);
}

TEST(DefaultState, MovementPeriodAndModelNamesEndBlankAndZero) {
  ProgramState& s = state();
  // Each value is first moved away from its default; otherwise the checks would pass even if
  // init_defaults did nothing.
  s.base.machine->move_period = 5.0f;
  s.io.model_file->model_name = "motor";
  s.io.file_units->model_file_name = "motor.I7";
  s.io.file_dir_table->pair(kKindCurves).in_dir = "curves/";
  // Called without init_main_settings before it, so this function has to clear the names, the
  // period and the curve directory by itself.
  store::init_defaults();
  EXPECT_EQ(s.base.machine->move_period, 0.0f);
  EXPECT_EQ(s.io.model_file->model_name, "");
  EXPECT_EQ(s.io.file_units->model_file_name, "");
  EXPECT_EQ(s.io.file_dir_table->pair(kKindCurves).in_dir, "");
  // The default directory depends on the kind of file: the curve input directory ends empty,
  // whereas the text directory has to read "./".
  EXPECT_EQ(s.io.file_dir_table->pair(kKindText).in_dir, "./");
}

// A saved colour set moves the superelement outline to the contour colour and the locator
// marks to the boundary-condition colour; a new model starts from black and magenta again.
TEST(DefaultState, MainSettingsPutTheOutlineAndLocatorColoursBack) {
  // se_outline_colour returns a reference, so this assignment changes the stored colour itself.
  grf::se_outline_colour() = 3;
  state().grf.view->locator_colour = 11;
  // Only the main settings run here, so they have to restore both colours without help from
  // init_defaults. The 8 below is the black outline and the 5 the magenta locator marks.
  init_main_settings();
  EXPECT_EQ(grf::se_outline_colour(), 8);
  EXPECT_EQ(state().grf.view->locator_colour, 5);
}

TEST(DefaultState, MainSettingsTakeTheTitleFromTheModelName) {
  // The name has 54 characters, 50 times x and then "tail". The title keeps the first 40, so the
  // tail and ten of the x's are cut off.
  state().io.model_file->model_name = std::string(50, 'x') + "tail";
  init_main_settings();
  EXPECT_EQ(state().grf.view->model_title, std::string(40, 'x'));
  EXPECT_EQ(state().base.control->coord_system, kCoordCartesian);
  // The main settings alone leave this value at 0, while the table of defaults above has 50 there.
  // They are an intermediate stage, and init_defaults has to follow to reach the full default
  // state.
  EXPECT_EQ(state().model.fe_loss->basfreq[3], 0.0f);
}

// Every record that the defaults set, as one comparable snapshot.
struct Snapshot {
  // The members are held by value, so a snapshot keeps the old contents while the state changes.
  // take_snapshot fills them by position: a new record needs its initializer at the same place in
  // that list and a line of its own in expect_same, without which a difference in it would go
  // unreported.
  ControlState control;
  calc::SolverControl solver;
  calc::NonlinState nonlin;
  calc::FeContrData fe_contr;
  MachineParam machine;
  MotorSimParam motor_sim;
  model::FeLossCoeffs fe_loss;
  model::CuLossParams cu_loss;
  calc::MultiCtrl multi_ctrl;
  calc::IdentGrid ident_grid;
  calc::MultiPosTab multi_pos;
  calc::MultiWdgTab multi_wdg;
  model::MagnetDefaults magnet;
  model::McKeyCurves mc_key_curves;
  model::CurveSettings curves;
  model::MechMaterialSets mech_materials;
  model::ThermMaterialTable therm_materials;
  model::MechNodeLists mech_nodes;
  model::ExcitationParams excitation;
  model::TemplateState templates;
  model::TplEntryList tpl_entries;
  model::TeethFootNodes teeth_feet;
  model::CadExchangeSettings cad_exchange;
  model::TplParamRec tpl_params;
  model::CadParamTable cad_params;
  model::CadParamHistory cad_history;
  model::SpRotorCommon sp_rotor;
  // The only member taken from inside a record: of the graphics kernel, just the zoom window is
  // compared. The other members copy a whole record each.
  grf::Window zoom_window;
  grf::ViewState view;
  grf::PlotState plot;
  grf::DispPanelState disp_panel;
  grf::FluxLineParam flux_lines;
  grf::HardcopyParam hardcopy;
  grf::FieldEvalPlot field_eval_plot;
  FileUnits file_units;
  FileDirTable dir_table;
  ModelFileState model_file;
  store::ParamFileWords param_words;
};

// Names the records in which two snapshots differ.
void expect_same(const Snapshot& a, const Snapshot& b) {
// The member name is used twice, for the access and, through #f, as text in the message.
// EXPECT_TRUE on the comparison keeps a failure down to the record's name, where EXPECT_EQ would
// try to print both operands. The checks do not stop at a failure, so one run lists each record
// that differs.
#define QUELM_SAME(f) EXPECT_TRUE(a.f == b.f) << #f " differs"
  QUELM_SAME(control);
  QUELM_SAME(solver);
  QUELM_SAME(nonlin);
  QUELM_SAME(fe_contr);
  QUELM_SAME(machine);
  QUELM_SAME(motor_sim);
  QUELM_SAME(fe_loss);
  QUELM_SAME(cu_loss);
  QUELM_SAME(multi_ctrl);
  QUELM_SAME(ident_grid);
  QUELM_SAME(multi_pos);
  QUELM_SAME(multi_wdg);
  QUELM_SAME(magnet);
  QUELM_SAME(mc_key_curves);
  QUELM_SAME(curves);
  QUELM_SAME(mech_materials);
  QUELM_SAME(therm_materials);
  QUELM_SAME(mech_nodes);
  QUELM_SAME(excitation);
  QUELM_SAME(templates);
  QUELM_SAME(tpl_entries);
  QUELM_SAME(teeth_feet);
  QUELM_SAME(cad_exchange);
  QUELM_SAME(tpl_params);
  QUELM_SAME(cad_params);
  QUELM_SAME(cad_history);
  QUELM_SAME(sp_rotor);
  QUELM_SAME(zoom_window);
  QUELM_SAME(view);
  QUELM_SAME(plot);
  QUELM_SAME(disp_panel);
  QUELM_SAME(flux_lines);
  QUELM_SAME(hardcopy);
  QUELM_SAME(field_eval_plot);
  QUELM_SAME(file_units);
  QUELM_SAME(dir_table);
  QUELM_SAME(model_file);
  QUELM_SAME(param_words);
#undef QUELM_SAME
}

std::unique_ptr<Snapshot> take_snapshot() {
  ProgramState& s = state();
  // The struct is built directly on the heap, so the arrays inside the records take no room on the
  // test's stack. The initializers must follow the order of the members in Snapshot.
  return std::unique_ptr<Snapshot>(new Snapshot{*s.base.control,
                                                *s.calc.solver,
                                                *s.calc.nonlin,
                                                *s.calc.fe_contr,
                                                *s.base.machine,
                                                *s.base.motor_sim,
                                                *s.model.fe_loss,
                                                *s.model.cu_loss,
                                                *s.calc.multi_ctrl,
                                                *s.calc.ident_grid,
                                                *s.calc.multi_pos,
                                                *s.calc.multi_wdg,
                                                *s.model.magnet,
                                                *s.model.mc_key_curves,
                                                *s.model.curves,
                                                *s.model.mech_materials,
                                                *s.model.therm_materials,
                                                *s.model.mech_nodes,
                                                *s.model.excitation,
                                                *s.model.templates,
                                                *s.model.tpl_entries,
                                                *s.model.teeth_feet,
                                                *s.model.cad_exchange,
                                                *s.model.tpl_params,
                                                *s.model.cad_params,
                                                *s.model.cad_history,
                                                *s.model.sp_rotor,
                                                s.grf.kernel->zoom_window,
                                                *s.grf.view,
                                                *s.grf.plot,
                                                *s.grf.disp_panel,
                                                *s.grf.flux_lines,
                                                *s.grf.hardcopy,
                                                *s.grf.field_eval_plot,
                                                *s.io.file_units,
                                                *s.io.file_dir_table,
                                                *s.io.model_file,
                                                *s.store.param_words});
}

TEST(DefaultState, ANewModelStartsFromTheSameDefaultsAsTheProgram) {
  // Has to come before the first change below, since this copy is what the final comparison
  // measures against. It takes the state as it stands, so start values must still be in place
  // here.
  auto at_start = take_snapshot();
  ProgramState& s = state();
  // A model has been worked on: settings of every kind changed.
  s.base.control->coord_system = kCoordCartesian;
  s.base.control->ndchn_order_flag = 2.0f;
  s.io.file_dir_table->model_file_form = 2;
  s.io.model_file->wrkbuf_saved.fill(1);
  s.io.model_file->reserved_floats[2] = 4.0f;
  s.calc.solver->maxit = 7;
  s.calc.nonlin->pass = 12;
  s.base.machine->num_pol_pair = 4;
  s.base.machine->speed = 1200.0f;
  s.base.control->ctrl_word_block.set_real(kWordMagnTemp, 120.0f);
  // Changes the colour kept in the control word block, apart from the view's own colour table,
  // which is changed separately further down. Both have to come back.
  s.base.control->ctrl_word_block.set_integer(kWordColour5, 33);
  s.model.magnet->remanence = 1.35f;
  s.model.mc_key_curves->mck_fillf[2] = 1.4f;
  s.model.mc_key_curves->mck_cw[7] = 9.0f;
  // The flag, a cell of the loss table and the count of the same curve key are changed together,
  // so restoring one without the others still shows up as a difference in mc_key_curves.
  s.model.mc_key_curves->mck_loss_ok[3] = true;
  s.model.mc_key_curves->mck_loss[3][4][5] = 2.0f;
  s.model.mc_key_curves->mck_nind[3] = 4;
  s.model.cu_loss->culength[1] = 80.0f;
  s.calc.multi_ctrl->nmove = 90;
  s.calc.multi_ctrl->reset_to_start = 0;
  s.calc.multi_ctrl->machine_factor = 4.0f;
  s.calc.multi_wdg->rms_by_key[3] = 0.5f;
  s.calc.multi_wdg->shape.code = 2;
  s.calc.multi_ctrl->switches[1] = true;
  s.calc.ident_grid->lq[2][3] = 1.0f;
  s.calc.multi_pos->exc_table_1[10] = 5.0f;
  s.calc.multi_pos->load_pos_count = 30;
  s.calc.multi_wdg->kind[3] = 2;
  // This entry is in list 4, one of the first five lists, which the defaults clear. An entry in a
  // later list would be kept and make the comparison fail; the test of the result blocks below
  // shows that with list 63.
  s.model.mech_nodes->list(4)[100] = 17;
  s.model.mech_nodes->total = 3;
  s.model.excitation->t1 = 0.5f;
  s.model.tpl_entries->entries[7].name = "slot";
  s.model.teeth_feet->count = 5;
  s.model.teeth_feet->keys[4] = 99;
  // Two kinds of slot are changed: slot 3 has to go back to blank, while slot 5 has to get back
  // the parameter set that the defaults write into it.
  s.model.cad_history->slot(3).labels[2] = "label";
  s.model.cad_history->slot(5).values[20] = 1.0f;
  s.model.cad_params->mask(11, 2) = "X";
  s.model.sp_rotor->work[69999] = 1;
  s.model.sp_rotor->sp_model_built = 1;
  s.grf.view->colours[0] = 40;
  s.grf.kernel->zoom_window = {0.0f, 0.1f, 0.0f, 0.1f};
  s.grf.hardcopy->orientation = 2;
  s.grf.flux_lines->num_flines = 50;
  s.model.mech_materials->thcap[1] = 1.0f;
  s.model.therm_materials->temperature[2] = 60.0f;
  s.io.file_units->list_open = 1;
  s.io.file_dir_table->pair(kKindCurves).in_dir = "curves/";

  // The same pair of calls, in this order, is used in the tests below for starting a new model.
  // reset_state is left out on purpose of the check: the two calls have to undo the changes by
  // themselves, and a setting that they miss is reported by expect_same under its record's name.
  init_main_settings();
  store::init_defaults();
  expect_same(*take_snapshot(), *at_start);
}

}  // namespace
}  // namespace quelm::io

namespace quelm::io {
namespace {

TEST(DefaultState, TheResultBlocksOfTheModelFileStartEmpty) {
  ProgramState& s = state();
  // No calculation runs here. One or two cells of each block are written by hand, so that a block
  // the defaults skip still holds a value other than its start value.
  s.calc.results->loss_result = 3.0f;
  s.calc.result_values->torque = 12.0f;
  s.calc.multi_pos->results.q1[7] = 1.0f;
  s.calc.multi_pos->results.flux_grid.ref(1, 1, 1, 1) = 1.0f;
  s.calc.multi_pos->results.pos_torque.ref(3, 1, 2, 1) = 1.0f;
  s.calc.multi_pos->results_valid = true;
  s.model.windings->coil_ref_points.x_first[1] = 0.5f;
  s.model.ndchn->tpl.airgap_corners.px(2) = 0.5f;
  s.model.ndchn->tpl.airgap_corners.ag_part_corners.set(6, 0.5f, 0.5f);
  s.calc.loss_lists->magnet_se_count = 3;
  s.calc.loss_lists->magnet_ele_count[2] = 9;
  s.calc.fc_path->count = 4;
  s.calc.fc_path->x[3] = 1.0f;
  s.calc.move_paths->count = 2;
  s.calc.move_paths->points[1] = 7;
  s.model.slot_sides->count_2 = 5;
  s.calc.force_dens->sets[2].max_1 = 4.0f;
  s.calc.multi_mu->count_b = 6;
  s.model.mech_nodes->list(63)[5] = 7;  // beyond the first five lists: kept

  init_main_settings();
  store::init_defaults();
  // Comparing with a freshly constructed object covers the fields that the type's comparison looks
  // at, not just the one changed above. The blocks further down are checked only at the cells that
  // were written.
  EXPECT_TRUE(*s.calc.results == calc::CalcResults{});
  EXPECT_TRUE(*s.calc.result_values == calc::CalcResultValues{});
  EXPECT_TRUE(s.calc.multi_pos->results == calc::PosResultTables{});
  // The flag lies beside the result tables, not in them, so the comparison above does not cover
  // it. Left true, it would mark the cleared tables as valid results.
  EXPECT_FALSE(s.calc.multi_pos->results_valid);
  EXPECT_TRUE(s.model.windings->coil_ref_points == model::CoilRefPoints{});
  EXPECT_TRUE(s.model.ndchn->tpl.airgap_corners == model::AirgapCorners{});
  EXPECT_EQ(s.calc.loss_lists->magnet_se_count, 0);
  // Count and contents are checked separately: a count of 0 alone would leave old cells in place,
  // ready to reappear once the count grows again.
  EXPECT_EQ(s.calc.loss_lists->magnet_ele_count[2], 0);
  EXPECT_EQ(s.calc.fc_path->count, 0);
  EXPECT_EQ(s.calc.fc_path->x[3], 0.0f);
  EXPECT_EQ(s.calc.move_paths->count, 0);
  EXPECT_EQ(s.calc.move_paths->points[1], 0);
  EXPECT_EQ(s.model.slot_sides->count_2, 0);
  EXPECT_EQ(s.calc.force_dens->sets[2].max_1, 0.0f);
  EXPECT_EQ(s.calc.multi_mu->count_b, 0);
  // The value was written through list(63)[5] and is read back through entry(63, 5), so the two
  // forms have to address the same cell, and that cell has to survive both calls.
  EXPECT_EQ(s.model.mech_nodes->entry(63, 5), 7);
}

}  // namespace
}  // namespace quelm::io

namespace quelm::io {
namespace {

TEST(DefaultState, ANewModelStartsWithoutTheEvaluationsOfTheLast) {
  // path_slot returns a reference, so the lines below change the stored path and not a copy of it.
  calc::PathSlot& slot = calc::path_slot(2);
  slot.count = 3;
  slot.x[2] = 0.5f;
  calc::evals().journ_kind = 10;
  calc::evals().plots.store.line_pool[7] = {1.0f, 2.0f};

  init_main_settings();
  store::init_defaults();
  // One comparison with a fresh EvalState replaces a check per field, and so also covers fields
  // that this test does not set.
  EXPECT_TRUE(calc::evals() == calc::EvalState{});
}

// The mechanical results of the last model are not those of a new one: its stress and joint
// queries refuse until it has been calculated itself.
TEST(DefaultState, ANewModelStartsWithoutValidMechanicalResults) {
  reset_state();
  // Only the flag is raised, with no results behind it. It alone decides whether the queries
  // refuse, so it is the one value that has to be cleared.
  model::mech_state().results_valid = 1;
  init_main_settings();
  store::init_defaults();
  EXPECT_EQ(model::mech_state().results_valid, 0);
}

}  // namespace
}  // namespace quelm::io

namespace quelm::io {
namespace {

// The curve keys' loss tables are cleared by the defaults, every key's table kept in place.
TEST(DefaultState, TheLossTablesOfTheCurveKeysStartAtZeroForEveryKey) {
  ProgramState& s = state();
  // Bound before the two calls and read after them, so the defaults have to clear this record in
  // place; if they replaced the object, k would be left dangling.
  model::McKeyCurves& k = *s.model.mc_key_curves;
  k.mck_loss[5][3][7] = 2.0f;
  // The table is indexed by key number, so the highest key is kMaxCurves itself, and a loop that
  // ended one key early would leave this 1.0 standing.
  k.mck_loss[model::kMaxCurves][19][19] = 1.0f;
  k.mck_nind[5] = 4;

  init_main_settings();
  store::init_defaults();
  // The size is kMaxCurves + 1 because index 0 exists besides the keys. ASSERT stops the test on a
  // mismatch, since the lines below would read past the end of a shorter table.
  ASSERT_EQ(k.mck_loss.size(), static_cast<std::size_t>(model::kMaxCurves + 1));
  EXPECT_EQ(k.mck_loss[5][3][7], 0.0f);
  EXPECT_EQ(k.mck_loss[model::kMaxCurves][19][19], 0.0f);
  EXPECT_EQ(k.mck_nind[5], 0);
  EXPECT_TRUE(k.mck_loss == model::McKeyCurves{}.mck_loss);
}

// A copy of a record holds the same values, and changing it leaves the original as it was.
template <class R, class V = float>
void check_copy(R& original, std::type_identity_t<V& (*)(R&)> cell, V first = V(0.75f),
                V second = V(1.25f)) {
  // cell picks the value to change. Its type is wrapped in std::type_identity_t, which keeps it
  // out of template deduction, so callers name R (and V where it is not float) and can pass a
  // lambda without captures, which then converts to the function pointer.
  cell(original) = first;
  R copy = original;
  EXPECT_TRUE(copy == original);
  // The copy goes from 0.75 to 1.25 while the original has to stay at 0.75. If the two shared
  // their storage, both would read 1.25 and still compare equal, and the next two checks would
  // fail.
  cell(copy) = second;
  EXPECT_FALSE(copy == original);
  EXPECT_EQ(cell(original), first);
  // Assignment to an existing object is separate code from the copy construction above: here it
  // has to replace the 1.25 in the copy by the original's 0.75.
  copy = original;
  EXPECT_TRUE(copy == original);
}

TEST(DefaultState, CopiesOfTheLargeTablesAreCopiesOfTheirValues) {
  {
    SCOPED_TRACE("curves of the keys");
    // Each table lives on the heap and in a block of its own, so it is released, and its trace
    // ends, before the next one is made.
    auto r = std::make_unique<model::McKeyCurves>();
    check_copy<model::McKeyCurves>(*r, [](model::McKeyCurves& t) -> float& {
      return t.curve(20, 20)->nub[49];
    });
    // One entry fewer than mck_loss, which has kMaxCurves + 1: keys has no extra place for an
    // index 0.
    EXPECT_EQ(r->keys.size(), static_cast<std::size_t>(model::kMaxCurves));
  }
  {
    SCOPED_TRACE("energy table");
    auto r = std::make_unique<model::McKeyCurves>();
    check_copy<model::McKeyCurves>(
        *r, [](model::McKeyCurves& t) -> float& { return t.energy.w[19][399]; });
  }
  {
    SCOPED_TRACE("movement paths");
    auto r = std::make_unique<calc::MovePathTab>();
    // Probes a cell at the far end of a row, where kMaxPathPoints - 1 is the highest index, so a
    // copy that stopped early would be noticed.
    check_copy<calc::MovePathTab>(
        *r, [](calc::MovePathTab& t) -> float& { return t.coord_2[2][calc::kMaxPathPoints - 1]; });
  }
  {
    SCOPED_TRACE("force-path points");
    auto r = std::make_unique<calc::FcPathPoints>();
    check_copy<calc::FcPathPoints>(*r, [](calc::FcPathPoints& t) -> float& { return t.y[9999]; });
  }
  {
    SCOPED_TRACE("permeability results");
    auto r = std::make_unique<calc::MultiMuTab>();
    check_copy<calc::MultiMuTab>(
        *r, [](calc::MultiMuTab& t) -> float& { return t.a_columns[4][9999]; });
  }
  {
    SCOPED_TRACE("force density analysis");
    auto r = std::make_unique<calc::ForceDens2dTab>();
    check_copy<calc::ForceDens2dTab>(
        *r, [](calc::ForceDens2dTab& t) -> float& { return t.sets[2].tangential[100][100]; });
  }
  {
    SCOPED_TRACE("mechanical superelement lists");
    auto r = std::make_unique<model::MechSeLists>();
    // Integer cells need V and both values spelled out. The defaults would turn into 0 and 1 as
    // integers, and writing 0 into a new table would change nothing, so 3 and 5 are used.
    check_copy<model::MechSeLists, std::int32_t>(
        *r, [](model::MechSeLists& t) -> std::int32_t& { return t.lists[63][3999]; }, 3, 5);
  }
  {
    SCOPED_TRACE("macro tables");
    auto r = std::make_unique<model::CadParamTable>();
    check_copy<model::CadParamTable>(
        *r, [](model::CadParamTable& t) -> float& { return t.value[29][model::kCadCells - 1]; });
    // Runs on the same record as the float check before it, which leaves 0.75 in its cell. That
    // does no harm, because original and copy both carry it.
    check_copy<model::CadParamTable, std::int32_t>(
        *r, [](model::CadParamTable& t) -> std::int32_t& { return t.ivalue[9][0]; }, 3, 5);
  }
  {
    SCOPED_TRACE("template history");
    auto r = std::make_unique<model::CadParamHistory>();
    // slot counts from 1, so slot(100) is the element that the closing test reads as slots[99].
    check_copy<model::CadParamHistory>(
        *r, [](model::CadParamHistory& t) -> float& { return t.slot(100).values[29]; });
  }
  {
    SCOPED_TRACE("salient-pole rotor work table");
    auto r = std::make_unique<model::SpRotorCommon>();
    check_copy<model::SpRotorCommon, std::int32_t>(
        *r, [](model::SpRotorCommon& t) -> std::int32_t& { return t.work[69999]; }, 3, 5);
    // Ties the table's size to its constant; the cell probed above, index 69999, needs at least
    // 70000 words.
    EXPECT_EQ(r->work.size(), static_cast<std::size_t>(model::SpRotorCommon::kWorkWords));
  }
}

// The defaults leave the stored planes of the macro tables and the template history slots as
// they start (blank texts, zeros) without making them: only history slot 5, which keeps a
// parameter set of its own, is written. Their texts read blank all the same.
template <class Planes>
void expect_none_made(const Planes& planes, const char* name) {
  // The plane index is added to the message, so a failure tells which plane of which table was
  // written.
  for (std::size_t k = 0; k < planes.size(); ++k) EXPECT_FALSE(planes.made(k)) << name << " " << k;
}

TEST(DefaultState, ANewStateWritesNoneOfTheMacroPlanesAndHistorySlotsItLeavesAtTheStart) {
  // Bound as const, so the reads further down go through const access, which has to deliver blanks
  // and zeros without a plane behind them.
  const model::CadParamTable& t = *state().model.cad_params;
  // The checks for unmade planes come before the reads and without a reset, so they show the
  // tables as the start of the program left them; an earlier write to a plane in the same process
  // would make them fail.
  expect_none_made(t.value, "value");
  expect_none_made(t.gvalue, "gvalue");
  expect_none_made(t.ivalue, "ivalue");
  expect_none_made(t.param_line, "param_line");
  expect_none_made(t.param_label, "param_label");
  expect_none_made(t.further_lines, "further_lines");
  // cell(30, 30) turns a pair of numbers into the index within one plane. The plane was found
  // unmade just above, yet its text has to read as 53 blanks, its full width, and not as an empty
  // string.
  EXPECT_EQ(t.param_line[29][model::CadParamTable::cell(30, 30)].view(), std::string(53, ' '));
  EXPECT_EQ(t.param_label[0][0].view(), std::string(40, ' '));
  EXPECT_EQ(t.value[4][17], 0.0f);

  const model::CadParamHistory& h = *state().model.cad_history;
  // Compares two truth values per slot: index 4, which is slot 5, has to be made, and the others
  // must not be. This catches both a missing parameter set and a slot written without need.
  for (std::size_t k = 0; k < h.slots.size(); ++k) EXPECT_EQ(h.slots.made(k), k == 4) << k;
  EXPECT_EQ(h.slots[4].values[6], 12.0f);
  // Slot index 99 has just been found unmade, and its label still has to read as 40 blanks.
  EXPECT_EQ(h.slots[99].labels[29].view(), std::string(40, ' '));
}

}  // namespace
}  // namespace quelm::io
