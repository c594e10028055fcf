// The CAD model menus: the simulated section and the skew of the machine data panel, the panel
// played back into the menu's mask, the template and selection sub-menus, the fast calculation
// menu's ways out and the CAD exchange dialog's unit and pick distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/last_message.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/fieldplot/field_plot_fixture.h"
#include "calc/fieldplot/field_plot_state.h"
#include "calc/fieldplot/flux_line_plot.h"
#include "calc/grid_model.h"
#include "calc/multi/calc_results.h"
#include "model/runs/multi_ctrl.h"
#include "app/app_messages.h"
#include "base/text_helpers.h"
#include "io/files/model_file_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_points_lines.h"
#include "model/db/db_curves.h"
#include "model/db/db_superelements.h"
#include "model/db_test_helpers.h"
#include "model/mc_test_helpers.h"
#include "msk/input_log.h"
#include "msk/msk_state.h"
#include "grf/grf_directory.h"
#include "grf/grf_fixture.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "model/draw/grx_file.h"
#include "model/cad/cad_import.h"
#include "model/chains/ndchn_delete.h"
#include "model/chains/ndchn_state.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/script_export_state.h"
#include "model/templates/template_state.h"
#include "model/transform/message_log.h"
#include "msk/mask_fixture.h"
#include "msk/mask_front.h"
#include "msk/mask_library.h"
#include "support/test_support.h"
#include "store/buffers/work_buffers.h"
#include "ui/cad_centring.h"
#include "ui/cadmenus/cad_model_menu.h"
#include "ui/cadmenus/cad_submenus.h"
#include "ui/cadmenus/fast_calc_menu.h"
#include "ui/files/cad_exchange_dialog.h"
#include "ui/stagemenus/stage_menu_log.h"

namespace quelm::ui::cad_menus_test {
namespace {

TEST(MachineSection, FollowsSlotsPolesAndTheStoredSection) {
  struct Case {
    int slots, poles, stored;
    MachineSection want;
  };
  const Case cases[] = {
      {36, 8, 1, {2, 9, 72}},  {48, 8, 1, {1, 6, 48}},  {48, 8, 2, {2, 12, 48}},
      {12, 10, 1, {5, 6, 60}}, {27, 4, 1, {1, 6, 108}}, {27, 4, 0, {1, 6, 108}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(machine_section(c.slots, c.poles, c.stored), c.want)
        << c.slots << " slots, " << c.poles << " poles, " << c.stored << " stored";
  EXPECT_EQ(machine_section(12, 1, 1), MachineSection{}) << "no pole pair: nothing computed";
}

TEST(MachineSection, TheSkewAngleSpansOneCoggingPeriodLessOneStep) {
  struct Case {
    int cogging, steps;
    double degrees;
  };
  const Case cases[] = {{12, 0, 30.0}, {12, 1, 30.0}, {12, 2, 15.0}, {72, 3, 360.0 / 72 * 2 / 3},
                        {4, 1, 0.0},   {6, 1, 60.0},  {0, 3, 0.0}};
  for (const Case& c : cases)
    EXPECT_NEAR(skew_angle_of(c.cogging, c.steps), c.degrees, 1e-12) << c.cogging << " " << c.steps;
}

class CadMenus : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFCADPA1");
    dir.enter();
    app::install_app_view_hooks();
    test::open_tmp_unit(dir);
    state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
    model::init_cad_param();
  }
  void TearDown() override { control().batch_mode = 0; }
  bool said_once(const std::string& text) const {
    int n = 0;
    for (const std::string& s : said) n += trimmed(s) == trimmed(text) ? 1 : 0;
    return n == 1;
  }
  model::ScriptExportState& script() { return state().model.templates->script_export; }

  quelm::test::ScratchDir dir;
  std::vector<std::string> said;
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
};

// 36 slots and 8 poles: the panel proposes 2 poles and 9 slots, takes the skew as entered the
// second time and fills the basic model block.
TEST_F(CadMenus, ThePanelStoresTheMachineAndTheBasicModelBlock) {
  MachineParam& m = *state().base.machine;
  m.arm_length = 100.0f;  // mm
  m.fc_radius = 0.04f;
  test::StageLog log("MFCADPA1");
  log.integer("VAL_1", 36).integer("VAL_2", 8).integer("VAL_3", 2).integer("VAL_4", 9);
  log.integer("VAL_6", 3).real("VAL_8", 0.0).integer("VAL_6", 3).real("VAL_8", 2.5);
  log.play(dir, "panel.MLO");
  machine_data_panel();
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(m.tot_num_slot, 36);
  EXPECT_EQ(m.num_pol_pair, 4);
  EXPECT_EQ(m.npols_gen, 2);
  EXPECT_EQ(m.num_slots_gen, 9);
  EXPECT_EQ(m.nskew, 3);
  EXPECT_FLOAT_EQ(m.skew_angle, 2.5f);
  const model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(20, 8);
  EXPECT_EQ(t.param_line[0][cell].str(), "Number of slots               (>= 1)  m.tot_num_slot");
  EXPECT_EQ(trimmed(t.param_line[5][cell].str()), "Radius air-gap center            [mm] m.fc_radius");
  const float want[] = {36, 8, 2, 9, 100, 40};
  for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(t.value[k][cell], want[k], 1e-3) << k;
}

TEST_F(CadMenus, WithoutPolePairsThePanelStopsAfterThePoles) {
  MachineParam& m = *state().base.machine;
  m.npols_gen = 7;
  test::StageLog log("MFCADPA1");
  log.integer("VAL_1", 12).integer("VAL_2", 1);
  log.play(dir, "nopoles.MLO");
  machine_data_panel();
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(m.tot_num_slot, 12);
  EXPECT_EQ(m.num_pol_pair, 0);
  EXPECT_EQ(m.npols_gen, 7) << "the section is left as it was";
}

TEST_F(CadMenus, ATemplateMenuCalledOnItsReturnLeavesAtOnceWithTheDimensionsCleared) {
  par.fill(3.0f);
  int entry = kStatorMenuReturn, last_group = 0, last_entry = 0, changed = 5;
  EXPECT_EQ(cad_stator_menu({entry, 1, last_group, last_entry, changed, par, gpar, ipar}), 0)
      << "no template made";
  EXPECT_EQ(entry, kStatorMenuReturn);
  EXPECT_EQ(changed, 0);
  for (float v : par) EXPECT_EQ(v, 0.0f);
}

// UNDO restores the copy saved on entry and clears the marker of the menu's side (the magnet
// menu: the reference angle); RETURN then leaves.
TEST_F(CadMenus, UndoClearsTheMarkerOfItsSide) {
  struct Case {
    const char* mask;
    int group, undo, ret;
  };
  for (const Case c : {Case{"MFCADPAS", 1, kStatorMenuUndo, kStatorMenuReturn},
                       Case{"MFCADPRR", 2, kRotorMenuUndo, kRotorMenuReturn},
                       Case{"MFCADPMM", 3, kMagnetMenuUndo, kMagnetMenuReturn}}) {
    SCOPED_TRACE(c.mask);
    auto& present = model::ndchn_state().tpl.stator_rotor_present;
    present = {1, 1};
    gpar[2] = 30.0f;
    store::save_wrkbuf_tmp_new();
    test::StageLog log(c.mask);
    log.menu(c.undo).menu(c.ret);
    log.play(dir, "undo.MLO");
    int entry = 1, last_group = c.group, last_entry = 1, changed = 0;
    CadTemplateMenuCall call{entry, c.group, last_group, last_entry, changed, par, gpar, ipar};
    int made = -1;
    if (c.group == 1) made = cad_stator_menu(call);
    if (c.group == 2) made = cad_rotor_menu(call);
    if (c.group == 3) made = cad_magnet_menu(call);
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(log.all_read());
    EXPECT_EQ(present[0], c.group == 1 ? 0 : 1);
    EXPECT_EQ(present[1], c.group == 2 ? 0 : 1);
    EXPECT_EQ(gpar[2], c.group == 3 ? 0.0f : 30.0f);
    EXPECT_EQ(changed, 0) << "the selection in force was the recorded one";
  }
}

TEST_F(CadMenus, TheSelectionMenusHandBackThePick) {
  struct Case {
    const char* mask;
    int item, entry, ret;
  };
  for (const Case c : {Case{"MFCADPARM", 5, 5, kMaterialMenuReturn},
                       Case{"MFCADPARM", 7, 7, kMaterialMenuReturn},
                       Case{"MFCADPAUS", 2, 2, kUserModelMenuReturn},
                       Case{"MFCADPAUS", 13, 13, kUserModelMenuReturn},
                       Case{"MFCADPAU2", 6, 6, 13}}) {
    SCOPED_TRACE(std::string(c.mask) + " " + std::to_string(c.item));
    test::StageLog log(c.mask);
    log.menu(c.item);
    log.play(dir, "pick.MLO");
    int entry = 0, ret = 0;
    if (std::string(c.mask) == "MFCADPARM") cad_material_menu(entry, ret);
    if (std::string(c.mask) == "MFCADPAUS") cad_user_model_menu(entry, ret);
    if (std::string(c.mask) == "MFCADPAU2") user_model2_menu(entry, ret);
    EXPECT_TRUE(log.all_read());
    EXPECT_EQ(entry, c.entry);
    EXPECT_EQ(ret, c.ret);
  }
}

// The second fast calculations: each item to its macro; "Univ-Motor T(n)" to entry 0 with
// RETURN 0, so that nothing opens. The script question proposes Yes for a new model that is
// not recorded yet (the message sink of the test keeps the proposal), and the Yes outlives the
// menu.
TEST_F(CadMenus, TheMotorSimulationMenuMapsItsItems) {
  struct Case {
    int item, group, entry, ret;
  };
  const Case cases[] = {{1, 15, 4, 0}, {2, 15, 5, 0}, {3, 15, 0, 0},
                        {4, 20, 18, 13}, {5, 20, 19, 13}, {13, 15, 13, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    script().script_recording = 0;
    script().script_new_model = c.item == 4 ? 1 : 0;
    test::StageLog log("MFCADPAUS4");
    log.menu(c.item);
    log.play(dir, "sim.MLO");
    int group = 15, entry = -1, ret = -1;
    cad_motor_sim_menu(group, entry, ret);
    EXPECT_TRUE(log.all_read());
    EXPECT_EQ(group, c.group);
    EXPECT_EQ(entry, c.entry);
    EXPECT_EQ(ret, c.ret);
    EXPECT_EQ(script().script_recording, c.item == 4 ? 1 : 0);
  }
}

TEST_F(CadMenus, TheHolesMenuUndoRestoresAndLeaves) {
  store::save_wrkbuf_tmp_new();
  test::StageLog log("MFCADPHO");
  log.menu(kHolesMenuUndo);
  log.play(dir, "holes.MLO");
  par.fill(1.0f);
  int last_item = 1, group = 4, last_group = 4, last_entry = 1, changed = 0, error = 5;
  holes_menu({last_item, group, last_group, last_entry, changed, par, gpar, ipar, error});
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(last_item, 7);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(par[0], 0.0f);
}

// The unturned model back ends the turn of the rotation macro: its next run starts from the model
// as it then stands (with what was built since) instead of the buffer of the earlier turn.
TEST_F(CadMenus, TheUnturnedModelBackEndsTheRotationMacrosTurn) {
  store::save_wrkbuf_tmp_new();
  control().rotate_base_saved = 1;
  test::StageLog log("MFCADPHO");
  log.menu(kHolesMenuUnturned).menu(kHolesMenuReturn);
  log.play(dir, "holes.MLO");
  int last_item = 1, group = 4, last_group = 4, last_entry = 1, changed = 0, error = 0;
  holes_menu({last_item, group, last_group, last_entry, changed, par, gpar, ipar, error});
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(control().rotate_base_saved, 0);
}

// "PM-Syn-Losses Minimiz.", "Time step" and RETURN leave at once, and leaving ends the script
// request.
TEST_F(CadMenus, TheFastCalculationMenuLeavesAndEndsTheScriptRequest) {
  for (const int item : {11, 14, 20}) {
    SCOPED_TRACE(item);
    script().script_recording = 1;
    test::StageLog log("MFCADPAU3");
    log.menu(item);
    log.play(dir, "fast.MLO");
    int last = 1, group = 0, mode = 0;
    fast_calc_menu(last, group, mode, par, gpar, ipar);
    EXPECT_TRUE(log.all_read());
    EXPECT_EQ(script().script_recording, 0);
    EXPECT_EQ(group, 11);
    EXPECT_EQ(mode, 3);
  }
}

// "Draw PM/Rel.Mot-Results" draws the pages of a PM or reluctance motor: a commutator run's
// word left from before is cleared, and the menu comes back with item 2 proposed.
TEST_F(CadMenus, TheMotorResultPagesAreThoseOfAPmMotor) {
  state().calc.results->pm.comm_run = 1;
  test::StageLog log("MFCADPAU3");
  log.menu(16).menu(20);
  log.play(dir, "fast.MLO");
  int last = 1, group = 0, mode = 0;
  fast_calc_menu(last, group, mode, par, gpar, ipar);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(state().calc.results->pm.comm_run, 0);
  EXPECT_EQ(last, 2);
}

// "Ld/Lq Identification" and "Psid-Psiq Identicat." start a new identification: values fixed
// from an earlier one no longer hold the characteristics, and the next call starts on the
// item each names. The dialogs show once and return in a batch run.
TEST_F(CadMenus, AnIdentificationItemReleasesTheFixedValues) {
  struct Case {
    int item, last;
  } cases[] = {{8, 3}, {9, 7}};
  control().batch_mode = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    state().calc.multi_ctrl->ldlq_fixed_flag = 1;
    test::StageLog log("MFCADPAU3");
    log.menu(c.item).menu(20);
    log.play(dir, "ident.MLO");
    int last = 1, group = 0, mode = 0;
    fast_calc_menu(last, group, mode, par, gpar, ipar);
    EXPECT_TRUE(log.all_read());
    EXPECT_EQ(state().calc.multi_ctrl->ldlq_fixed_flag, 0);
    EXPECT_EQ(last, c.last);
  }
}

// "Calc. P,Q,V ..(n)" hands the machine to the operating point "cal_i_beta": the macro is
// recorded as history slot 5 and the history points at it.
TEST_F(CadMenus, TheOperatingPointItemRecordsItsMacro) {
  control().batch_mode = 1;
  control().model_part_idx = 0;
  state().model.cad_history->slot(5) = model::CadParamHistory::Slot{};
  test::StageLog log("MFCADPAU3");
  log.menu(13).menu(20);
  log.play(dir, "oppoint.MLO");
  int last = 1, group = 0, mode = 0;
  fast_calc_menu(last, group, mode, par, gpar, ipar);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(control().model_part_idx, 5);
  const model::CadParamHistory::Slot& h = state().model.cad_history->slot(5);
  EXPECT_EQ(h.group, 11);
  EXPECT_EQ(h.entry, 14);
  EXPECT_EQ(h.name.text(), "cal_i_beta");
  EXPECT_EQ(h.text.text(), " OPERATING_POINT_PM_SYN_MOTOR");
}

// "Colour Gradations" while a script is requested: the block of "draw_c_grad" replays the plot
// the menu drew, |B| over the whole model with the range mode in force (set or default).
TEST_F(CadMenus, TheColourGradationBlockReplaysThePlotDrawn) {
  state().io.model_file->model_name = "cgrad";
  for (const int range : {1, 0}) {
    SCOPED_TRACE(range);
    calc::ColourGradation& g = calc::field_plots().gradation;
    g.region = 1;
    g.range_flag = range;
    script().script_recording = 1;
    test::StageLog log("MFCADPAU3");
    log.menu(19).menu(20);
    log.play(dir, "cgrad.MLO");
    int last = 1, group = 0, mode = 0;
    fast_calc_menu(last, group, mode, par, gpar, ipar);
    EXPECT_TRUE(log.all_read());
    const std::string text = quelm::test::read_file(script().script_file_name);
    const std::size_t at = text.rfind("--  draw_c_grad");
    ASSERT_NE(at, std::string::npos) << text;
    const std::string block = text.substr(at);
    EXPECT_NE(block.find("m.cgrad_mode  =   " + std::to_string(range) + ". --"), std::string::npos)
        << block;
    EXPECT_NE(block.find("m.cgrad_qual  =   1. --"), std::string::npos) << block;
  }
}

// "Draw Field Lines" draws the number of flux lines the settings hold, as the block it records
// ("draw_f_lines") does, in the flux-line colour 1: A = x over the unit square gives that many
// straight lines across it.
TEST_F(CadMenus, DrawFieldLinesDrawsTheLinesOfTheSettings) {
  std::vector<std::string> calls;
  grf::gd_install(std::make_unique<grf::test::RecordingDevice>(calls));
  grf::g_close_library();
  model::open_grx_file(dir.file("flines.I7"));
  grf::view().graphics_on = 1;
  control().coord_system = kCoordCartesian;
  control().problem_type = kProblemMagnetostatic;
  calc::test::unit_square(4);
  evals::test::set_potential([](double x, double) { return x; });
  state().grf.flux_lines->num_flines = 4;
  calc::flines_colour() = 5;
  test::StageLog log("MFCADPAU3");
  log.menu(18).menu(20);
  log.play(dir, "flines.MLO");
  int last = 1, group = 0, mode = 0;
  fast_calc_menu(last, group, mode, par, gpar, ipar);
  EXPECT_TRUE(log.all_read());
  // The lines inside the square: each a run of points of one x strictly between 0 and 1.
  std::vector<float> xs;
  int colour = -1;
  std::vector<std::vector<float>> run;
  auto end_run = [&] {
    if (run.size() < 2) return;
    const float x = run.front()[0];
    bool straight = x > 0.01f && x < 0.99f;
    for (const std::vector<float>& p : run) straight = straight && std::fabs(p[0] - x) < 1e-5f;
    if (straight) {
      xs.push_back(x);
      EXPECT_EQ(colour, 1) << x;
    }
  };
  for (const std::string& line : calls) {
    const std::vector<float> v = grf::test::logged_numbers(line);
    if (line.rfind("color ", 0) == 0) colour = static_cast<int>(v.at(0));
    if (line.rfind("move ", 0) == 0) {
      end_run();
      run = {v};
    }
    if (line.rfind("draw ", 0) == 0) run.push_back(v);
  }
  end_run();
  std::sort(xs.begin(), xs.end());
  ASSERT_EQ(xs.size(), 4u);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(xs[static_cast<std::size_t>(k)], 0.2f * (k + 1), 1e-5f);
}

// The end-winding leakage step of the winding input, answered from a log: No, or the leakage
// menu's RETURN, runs no dialog; each leakage model runs the dialog of its macro, which the
// log leaves by its RETURN, and the menu's mask is back.
TEST_F(CadMenus, TheLeakageStepRunsTheDialogOfTheModelChosen) {
  struct Case {
    int answer, choice, entry;
  } cases[] = {{1, 0, 0}, {2, 4, 0}, {2, 1, 12}, {2, 2, 11}, {2, 3, 10}};
  state().base.messages = std::make_unique<msk::ScreenMessages>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.answer << " " << c.choice);
    sent.clear();
    test::StageLog log("MFCADPA1");
    log.question("YN", c.answer);
    if (c.answer == 2) log.menu(c.choice);
    if (c.entry != 0) log.menu(model::is_cad_mask(13, c.entry) ? 5 : 4);
    log.play(dir, "leak.MLO");
    int mode = 0;
    EXPECT_EQ(winding_leakage_step(mode, par, gpar, ipar), c.entry);
    EXPECT_TRUE(log.all_read());
    std::string mask;
    int window = 0;
    msk::mskget_name(mask, window);
    EXPECT_TRUE(trimmed(mask).ends_with("/MFCADPA1")) << mask;
    // The dialog showed the leakage macro's title.
    EXPECT_EQ(sent.find("End-Wdg.Leakage") != std::string::npos, c.entry != 0);
    msk::mskclose_rlog();
  }
}

// The iron step ("Input B(H)-Curves") played from a log: the curve file chosen in the file
// selection goes to the superelement picked (nonlinear, though the material defaults are those
// of linear iron), not to the other, and <.> ends the picking.
TEST_F(CadMenus, TheIronStepGivesThePickedRegionItsCurve) {
  quelm::test::write_file(dir.file("M330.MC"), model::test::curve_fixture("M330.MC"));
  app::install_app_messages();  // the screen's: the file selection runs from the log
  grf::g_close_library();
  model::open_grx_file(dir.file("iron.I7"));
  control().coord_system = kCoordCartesian;
  std::array<int, 2> se{};
  for (std::size_t k = 0; k < se.size(); ++k) {
    const float x0 = 0.02f * static_cast<float>(k);
    se[k] = model::test::add_se();
    const int n1 = model::test::add_node(x0, 0.0f), n2 = model::test::add_node(x0 + 0.01f, 0.0f);
    const int n3 = model::test::add_node(x0 + 0.01f, 0.01f), n4 = model::test::add_node(x0, 0.01f);
    model::test::add_element(1, se[k], {n1, n2, n3});
    model::test::add_element(1, se[k], {n1, n3, n4});
  }
  test::StageLog log("MFCADPA1");
  // The machine panel (12 slots, 4 poles; the model holds elements, so the slots in the model
  // are shown only), then the iron step and RETURN.
  log.integer("VAL_1", 12).integer("VAL_2", 4).integer("VAL_3", 1);
  log.integer("VAL_6", 0).real("VAL_8", 0.0).integer("VAL_6", 0).real("VAL_8", 0.0).menu(9);
  log.menu(5);
  log.lines.emplace_back("  INPDIR ./                                       <RETURN>    0");
  log.lines.emplace_back("  OUTDIR ./                                       <RETURN>    0");
  log.lines.emplace_back("  FILNAM " + blank_pad("M330", 255) + " <RETURN>    0");
  log.pick(0.007, 0.003).stop().menu(20);
  log.play(dir, "iron.MLO");
  int group = 0, entry = 0, previous_group = 0, item = 0, previous_entry = 1, wound = 0, joined = 0;
  cad_model_menu(group, entry, previous_group, item, previous_entry, wound, joined);
  EXPECT_TRUE(log.all_read()) << state().msk.masks->log_line_count;
  std::array<int, 2> curve{};
  for (std::size_t k = 0; k < se.size(); ++k) {
    int key = se[k];
    model::SeFields f;
    model::read_se(2, key, f);
    curve[k] = f.mcv_typ;
  }
  EXPECT_EQ(curve[0], 1) << "the picked region takes the curve attached";
  EXPECT_EQ(curve[1], 0) << "the other keeps its material";
  EXPECT_EQ(model::get_nummc(), 1);
}

TEST(CadExchange, TheIgesUnitFlagChoosesTheUnit) {
  struct Case {
    int flag, choice;
    bool known;
  };
  for (const Case c : {Case{1, 1, true}, Case{2, 2, true}, Case{6, 3, true}, Case{10, 4, true},
                       Case{4, 2, false}, Case{0, 2, false}}) {
    bool known = !c.known;
    EXPECT_EQ(iges_unit_choice(c.flag, known), c.choice) << c.flag;
    EXPECT_EQ(known, c.known) << c.flag;
  }
}

// A centring without a polygon moves nothing; the pick distance is the same afterwards and the
// action is kept for the next call.
TEST_F(CadMenus, TheExchangeDialogGivesThePickDistanceBack) {
  grf::view().max_dist = 0.02f;
  test::StageLog log("MFCADEX");
  log.integer("TRSDIR", 3).stop();
  log.play(dir, "centre.MLO");
  int status = 7, refine = 1;
  std::string name;
  fem_cadex(kCadexNodeChains, status, refine, name);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(grf::view().max_dist, 0.02f);
  int action = 0, format = 0, unit = 0;
  std::string layer;
  cad_keep_menu_state(1, action, format, layer, unit, 40);
  EXPECT_EQ(action, 3);
}


// A DXF drawing (tests/fixtures/cad/frame.dxf: a 40 x 20 mm rectangle from (10, 5) mm and a
// line across it at x = 30 mm) imported twice as geometry lines by a replayed log in a batch
// run: no question, every layer, millimetres; the second import replaces the first.
TEST_F(CadMenus, ABatchImportOfADrawingReplacesTheGeometry) {
  quelm::test::write_file(dir.file("frame.dxf"),
                          quelm::test::read_file(quelm::test::fixture("cad/frame.dxf")));
  app::install_app_messages();  // the screen's: the file selection runs from the log
  grf::g_close_library();
  model::open_grx_file(dir.file("frame.I7"));  // the picture the imported lines are drawn in
  control().batch_mode = 1;
  test::StageLog log("MFCADEX");
  for (int pass = 0; pass < 2; ++pass) {
    log.integer("TRSDIR", 1).integer("CADFOR", 2).menu(5);
    log.lines.emplace_back("  INPDIR ./                                       <RETURN>    0");
    log.lines.emplace_back("  OUTDIR ./                                       <RETURN>    0");
    log.lines.emplace_back("  FILNAM " + blank_pad("frame", 255) + " <RETURN>    0");
  }
  log.play(dir, "import.MLO");
  std::array<int, 2> points{}, lines{};
  for (std::size_t pass = 0; pass < 2; ++pass) {
    int status = 7, refine = 1;
    std::string name;
    fem_cadex(kCadexGeometry, status, refine, name);
    ASSERT_EQ(status, 0) << pass;
    EXPECT_NE(name.find("frame.dxf"), std::string::npos) << name;
    points[pass] = model::get_numpt();
    lines[pass] = model::get_numln();
  }
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(points[1], points[0]) << "replaced, not added";
  EXPECT_EQ(lines[1], lines[0]);
  EXPECT_GE(lines[0], 5) << "four sides and the line across";
  float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
  int read = 0, on_cut = 0;
  for (int key = 1; key <= points[1]; ++key) {
    int k = key;
    float x = 0.0f, y = 0.0f;
    if (!model::read_pnt(2, k, x, y)) continue;
    ++read;
    xmin = std::min(xmin, x), xmax = std::max(xmax, x);
    ymin = std::min(ymin, y), ymax = std::max(ymax, y);
    on_cut += std::fabs(x - 0.030f) < 1e-6f ? 1 : 0;
  }
  EXPECT_EQ(read, points[1]);
  EXPECT_NEAR(xmin, 0.010f, 1e-6f);
  EXPECT_NEAR(xmax, 0.050f, 1e-6f);
  EXPECT_NEAR(ymin, 0.005f, 1e-6f);
  EXPECT_NEAR(ymax, 0.025f, 1e-6f);
  EXPECT_GE(on_cut, 2) << "the ends of the line across, in metres";
  grf::g_close_library();
}

// Imports in a batch run (the model is to be replaced without a question) that end refused:
// an IGES file, of which only the unit is read, one whose Global section gives a unit flag
// of 12, and a DXF drawing with a value that is no number. Each returns a failure, names its
// reason on the message line and leaves the model's geometry lines as they were; the IGES
// file's unit (metres) becomes the dialog's. Before, the model was deleted before the file was
// chosen, the IGES import ended with status 0 and no word, and the damaged Global section was
// refused without what is wrong with it.
TEST_F(CadMenus, ARefusedImportNamesItsReasonAndKeepsTheModel) {
  const auto iges = [](const std::string& global) {
    std::string text;
    for (const auto& [data, section] : std::vector<std::pair<std::string, char>>{
             {"a start record", 'S'}, {global, 'G'}, {"S      1G      1", 'T'}}) {
      std::string r = data;
      r.resize(72, ' ');
      text += r + section + "      1\n";
    }
    return text;
  };
  quelm::test::write_file(dir.file("part.igs"), iges(",,1Hx,1Hy,1Hz,1Hv,3,4,5,6,7,1Hq,1.0,6;"));
  quelm::test::write_file(dir.file("badunit.igs"), iges(",,1Hx,1Hy,1Hz,1Hv,3,4,5,6,7,1Hq,1.0,12;"));
  std::string dxf = quelm::test::read_file(quelm::test::fixture("cad/frame.dxf"));
  const std::size_t at = dxf.find("\n 10\n10.0\n", dxf.find("ENTITIES"));
  ASSERT_NE(at, std::string::npos);
  dxf.replace(at, 12, "\n 10\nabc\n");
  quelm::test::write_file(dir.file("broken.dxf"), dxf);
  app::install_app_messages();  // the screen's: the file selection runs from the log
  grf::g_close_library();
  model::open_grx_file(dir.file("model.I7"));
  control().batch_mode = 1;
  struct Case {
    const char* file;
    int format;
    bool unit_asked;     // the file's unit offered for editing
    int messages;        // the messages the user acknowledges
    const char* reason;  // the last of them
    int unit;            // the dialog's unit afterwards (a refused file leaves the last one)
  };
  const Case cases[] = {
      {"part", 1, true, 1, "IGES entities are not imported: only the unit was read (m)", 3},
      // The code's text, then what is wrong with the file and its line.
      {"badunit", 1, false, 2,
       "Error in File-data, the unit flag (parameter 14) 12 lies outside 1 to 11 (line 2 of "
       "./badunit.igs)",
       3},
      // The import's own words with the file and the line, then those of the code.
      {"broken", 2, false, 2, "Error while reading upper line No.  1786", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    model::del_all_geom_lines();
    for (int k = 0; k < 3; ++k) model::test::add_line(0.01f * k, 0.0f, 0.01f * k + 0.01f, 0.01f);
    const int lines = model::get_numln(), points = model::get_numpt();
    test::StageLog log("MFCADEX");
    log.integer("TRSDIR", 1).integer("CADFOR", c.format).menu(5);
    log.lines.emplace_back("  INPDIR ./                                       <RETURN>    0");
    log.lines.emplace_back("  OUTDIR ./                                       <RETURN>    0");
    log.lines.emplace_back("  FILNAM " + blank_pad(c.file, 255) + " <RETURN>    0");
    if (c.unit_asked) log.integer("UNIT", 8);  // the file's " m" taken as it is offered
    for (int k = 0; k < c.messages; ++k) log.lines.emplace_back("%%MSGKEY");
    log.play(dir, std::string(c.file) + ".MLO");
    LastMessageScope watch;
    int status = 0, refine = 1;
    std::string name;
    fem_cadex(kCadexGeometry, status, refine, name);
    EXPECT_NE(status, 0);
    EXPECT_TRUE(log.all_read()) << state().msk.masks->log_line_count;
    EXPECT_EQ(watch.last(), c.reason);
    EXPECT_EQ(model::get_numln(), lines);
    EXPECT_EQ(model::get_numpt(), points);
    int action = 0, format = 0, unit = 0;
    std::string layer;
    cad_keep_menu_state(1, action, format, layer, unit, 40);
    EXPECT_EQ(unit, c.unit);
  }
  grf::g_close_library();
}

// The message line as the dialog leaves it: every text written with `write_mess` kept in its
// order, none shown (so that no message waits for a key of the log).
class SaidTexts : public LastMessage {
 public:
  explicit SaidTexts(std::vector<std::string>& said) : said_(said) {}
  void write_mess(std::string_view text) override {
    if (!trimmed(text).empty()) said_.emplace_back(trimmed(text));
  }

 private:
  std::vector<std::string>& said_;
};

// A drawing the import refuses says each of its messages once: the import's own words, and
// the code's text where it adds to them. Cut off inside a light polyline after a line was read,
// the second reader pass ends with status 1; cut off inside the first entity, nothing is read
// (8003); a value that is no number gives the import's words with the file and the line, then
// the code's text. Before, " CAD primitives not found!!!" was said twice for the first two:
// by the import and again by the dialog.
TEST_F(CadMenus, ARefusedDrawingSaysEachMessageOnce) {
  const std::string frame = quelm::test::read_file(quelm::test::fixture("cad/frame.dxf"));
  const std::size_t entities = frame.find("ENTITIES\n");
  const std::size_t second = frame.find("  0\nLINE\n", entities);
  const std::size_t end = frame.find("  0\nENDSEC\n", second);
  ASSERT_NE(end, std::string::npos);
  const std::string open_polyline =
      "  0\nLWPOLYLINE\n  8\nFRAME\n100\nAcDbPolyline\n 90\n4\n 70\n1\n 10\n10.0\n 20\n5.0\n";
  quelm::test::write_file(dir.file("cutpoly.dxf"), frame.substr(0, end) + open_polyline);
  const std::size_t inside_first = frame.find(" 90\n4\n", entities);
  quelm::test::write_file(dir.file("cutfirst.dxf"), frame.substr(0, inside_first + 6));
  std::string broken = frame;
  const std::size_t at = broken.find("\n 10\n10.0\n", entities);
  broken.replace(at, 12, "\n 10\nabc\n");
  quelm::test::write_file(dir.file("broken.dxf"), broken);
  app::install_app_messages();  // the screen's: the file selection runs from the log
  grf::g_close_library();
  model::open_grx_file(dir.file("model.I7"));
  control().batch_mode = 1;
  struct Case {
    const char* file;
    int status;
    std::vector<std::string> said;  // the import's messages, in their order
  };
  const Case cases[] = {
      {"cutpoly", 1, {" CAD primitives not found!!!"}},
      {"cutfirst", model::kCadNoPrimitives, {" CAD primitives not found!!!"}},
      {"broken", model::kCadUnreadableLine,
       {"Error in File-data, \"abc\" is not a number (line 1786 of ./broken.dxf)",
        "Error while reading upper line No.  1786"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    test::StageLog log("MFCADEX");
    log.integer("TRSDIR", 1).integer("CADFOR", 2).menu(5);
    log.lines.emplace_back("  INPDIR ./                                       <RETURN>    0");
    log.lines.emplace_back("  OUTDIR ./                                       <RETURN>    0");
    log.lines.emplace_back("  FILNAM " + blank_pad(c.file, 255) + " <RETURN>    0");
    log.play(dir, std::string(c.file) + ".MLO");
    std::vector<std::string> said;
    state().base.messages = std::make_unique<SaidTexts>(said);
    int status = 0, refine = 1;
    std::string name;
    fem_cadex(kCadexGeometry, status, refine, name);
    state().base.messages = static_cast<SaidTexts&>(*state().base.messages).release();
    EXPECT_EQ(status, c.status);
    EXPECT_TRUE(log.all_read()) << state().msk.masks->log_line_count;
    std::vector<std::string> import_said;
    for (const std::string& s : said)
      if (s.find("CAD primitives") != std::string::npos || s.starts_with("Error"))
        import_said.push_back(s);
    EXPECT_EQ(import_said, c.said);
  }
  grf::g_close_library();
}

// The winding inputs ("Input Windings", "Input CM-Winding") with their dialog left without
// windings while a script is recorded, then RETURN: its data file not picked from the log, or
// its make refused (LOCAL, the question answered with make): by the generator of the winding,
// whose pick of the first coil side is given up on a model without a mesh, and by that of the
// commutator winding, whose zero design it names in an Ok box. The script gets none of their
// blocks, so that a replay does not make the windings the session did not make. A refused make
// once left the dialog with the status 0: the block was recorded, the current file written and
// the windings counted as made.
TEST_F(CadMenus, ARefusedWindingInputRecordsNoWindingBlocks) {
  const auto no_file = [](test::StageLog& log) { log.menu(2); };  // FILDAT, no file picked
  const auto pick_given_up = [](test::StageLog& log) {
    log.menu(1).integer("NOMOD", 1).stop();
  };
  const auto refusal_box = [](test::StageLog& log) {
    log.menu(1).integer("NOMOD", 1).question("YNCAOK", 1);
  };
  struct Case {
    int item, entry;  // the menu item and the entry of its winding dialog in group 13
    const char* macro;
    const char* way;
    void (*dialog)(test::StageLog&);  // the answers of the dialog up to its RETURN
  } cases[] = {{6, 1, "Gen_winding", "no file", no_file},
               {16, 3, "GEN_CMM_WDG", "no file", no_file},
               {6, 1, "Gen_winding", "make, pick given up", pick_given_up},
               {16, 3, "GEN_CMM_WDG", "make, design refused", refusal_box}};
  state().io.model_file->model_name = "wdg";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.macro) + ", " + c.way);
    test::StageLog log("MFCADPA1");
    log.integer("VAL_1", 12).integer("VAL_2", 0);  // the machine data panel, without poles
    log.menu(1);                                   // Write Script file (Yes proposed)
    log.menu(c.item);
    c.dialog(log);
    log.menu(model::is_cad_mask(13, c.entry) ? 5 : 4);  // the dialog's RETURN
    log.menu(20);
    log.play(dir, "wdg.MLO");
    int group = 0, entry = 0, previous_group = 0, item = 1, previous_entry = 1, wdg = 0;
    int joined = 0;
    cad_model_menu(group, entry, previous_group, item, previous_entry, wdg, joined);
    EXPECT_TRUE(log.all_read());
    EXPECT_EQ(wdg, 0);
    const std::string text = quelm::test::read_file(script().script_file_name);
    EXPECT_NE(text.find("basic_modpar"), std::string::npos) << text;
    EXPECT_EQ(text.find(c.macro), std::string::npos) << text;
    EXPECT_EQ(text.find("gen_pocfile"), std::string::npos) << text;
    msk::mskclose_rlog();
  }
}

}  // namespace
}  // namespace quelm::ui::cad_menus_test

