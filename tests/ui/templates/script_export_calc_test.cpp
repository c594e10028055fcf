// The model script export of calculations, drawing macros and result queries: move steps,
// move path, speed, force paths, file names, the run line and the result assignments.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multi/force_path_tab.h"
#include "calc/multi/multi_results.h"
#include "model/materials/mc_key_curves.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "support/test_support.h"
#include "ui/templates/script_export_fixture.h"

namespace quelm::ui::script_export_calc_test {
namespace {

using script_export_fixture::export_state;
using script_export_fixture::lua_syntax_error;
using script_export_fixture::store_lines;
using script_export_fixture::tables;

// The text padded to 80 columns between two line ends: a match covers the whole line with its
// trailing blanks, not just a part of it. Because of the leading line end it cannot match the very
// first line of a file.
std::string line(std::string_view text) { return "\n" + blank_pad(text, 80) + "\n"; }
bool has(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

class ScriptExportCalc : public script_export_fixture::ScriptExportTest {
 protected:
  // The base step comes first because it sets the folder from which begun_file builds the script's
  // path. After begun_file the header counts as written, so the script holds only the blocks of
  // the macros the test exports.
  void SetUp() override {
    script_export_fixture::ScriptExportTest::SetUp();
    begun_file();
  }
  // The move path of 20 points and the three force paths of the reference script.
  static void paths() {
    calc::FcPathPoints& move = *state().calc.fc_path;
    move.control = 1;
    move.count = 20;
    for (std::size_t i = 0; i < 20; ++i) {
      // The points run from (0.001, 0.002) to (0.020, 0.040), all different, so a dropped or
      // swapped point shows in the reference comparison.
      move.x[i] = 0.001f * static_cast<float>(i + 1);
      move.y[i] = 0.002f * static_cast<float>(i + 1);
    }
    // This count must agree with the number of entries of p filled below.
    state().calc.move_paths->count = 3;
    auto& p = state().calc.force_paths->paths;
    p[0].type = 0;
    p[0].open_flag = 1;
    p[0].def_count = 2;
    p[0].def_x = {0.01f, 0.015f};
    p[0].def_y = {0.02f, 0.025f};
    p[0].input_type = 0;
    p[1].type = 1;
    p[1].def_count = 1;
    p[1].def_x = {0.03f};
    p[1].def_y = {0.04f};
    p[1].input_type = 1;
    p[2].type = 0;
    p[2].open_flag = 1;
    p[2].def_count = 1;
    p[2].def_x = {0.005f};
    p[2].def_y = {-0.002f};
    p[2].input_type = 1;
  }
};

TEST_F(ScriptExportCalc, ATorqueCalculationMatchesTheReferenceAndChangesNothing) {
  store_lines("torq_calc",
              {"Move Action: rotate=0; linear=1       m.move_action",
               "Effect. armature length          [mm] m.arm_length"},
              {0.0f, 120.0f});
  // The two gvalue entries are stored by place (11, 5), while the lines above and the export find
  // their place by the macro's name. The two must stay the same cell for these values to belong to
  // torq_calc.
  const std::size_t cell = model::CadParamTable::cell(11, 5);
  tables().gvalue[0][cell] = 90.0f;
  tables().gvalue[1][cell] = -7.5f;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  // The two counts differ from each other and from the 20 path points, so an export that takes the
  // wrong one gives another script.
  mc.num_move_pos = 10;
  mc.nmove = 12;
  state().base.machine->speed = 1500.0f;
  paths();
  // These are copies by value, taken after the last setup step and before the export. Setup added
  // below them would make the comparisons at the end fail although the export changed nothing.
  const calc::MultiCtrl multi_before = mc;
  const calc::FcPathPoints move_before = *state().calc.fc_path;
  const model::CadParamTable tables_before = tables();

  run("torq_calc");
  EXPECT_EQ(quelm::test::file_difference(
                script(), quelm::test::read_file(quelm::test::fixture("templates/script_torq_calc.qsl"))),
            "");
  EXPECT_EQ(lua_syntax_error(script()), "");
  EXPECT_TRUE(*state().calc.multi_ctrl == multi_before) << "the move count is not raised";
  EXPECT_EQ(state().calc.fc_path->count, 20) << "the stored path keeps its 20 points";
  EXPECT_TRUE(*state().calc.fc_path == move_before);
  EXPECT_TRUE(tables() == tables_before);
}

TEST_F(ScriptExportCalc, ResultQueriesMatchTheReference) {
  store_lines("R_TORQUE", {"Position x / r                   [mm] m.pos_x"}, {42.5f});
  run("R_TORQUE");
  run("force_ag");
  // The second force_ag export differs from the first only in the coordinate system. Both are
  // appended to the same file, so the order of these calls must match the order in the reference.
  control().coord_system = kCoordCartesian;
  run("force_ag");
  EXPECT_EQ(quelm::test::file_difference(
                script(), quelm::test::read_file(quelm::test::fixture("templates/script_results.qsl"))),
            "");
  EXPECT_EQ(lua_syntax_error(script()), "");
}

TEST_F(ScriptExportCalc, EachCalculationGetsItsOwnBlocks) {
  // Each flag is compared with the presence of its block, so false demands that the block is
  // absent. For example, "shortcircuit" may have nothing but its run line, and "JOCH_WELLE" must
  // have the move steps but no run_models line.
  struct Case {
    std::string_view macro;
    bool move_steps, efficiency, speed, move_path, loss, run;
  };
  const Case cases[] = {
      {"mult_cal_fast", true, false, true, true, true, true},
      {"cogg_calc", true, false, false, true, false, true},
      {"ld_lq_fast", true, true, false, false, false, true},
      {"psd_psq_fast", true, false, false, false, false, true},
      {"pm_sym_loss", true, true, false, false, false, true},
      {"shortcircuit", false, false, false, false, false, true},
      {"mot_sym_fast", false, false, false, false, false, true},
      {"JOCH_WELLE", true, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    // SetUp does not reset the program state itself, and the reset has to come before it, or the
    // message log and the header marks it puts into the state would be lost. SetUp also empties
    // the script file, so a case never sees the blocks of the one before.
    reset_state();
    SetUp();
    run(c.macro);
    const std::string text = script();
    EXPECT_EQ(has(text, "\nm.nu_move_steps   =  "), c.move_steps) << c.macro;
    EXPECT_EQ(has(text, "\nm.pm_eff_aktiv    =  0             --   keine interaktionen"), c.efficiency)
        << c.macro;
    EXPECT_EQ(has(text, "\n m.speed          =  "), c.speed) << c.macro;
    EXPECT_EQ(has(text, "\nm.fc_mult_move_type =           0.  --  Type of move path in air gap"),
              c.move_path)
        << c.macro;
    EXPECT_EQ(has(text, "\nm.loss_funct      =          0.000 --   Loss-Function"), c.loss) << c.macro;
    // After the padded run line two more lines follow, each holding a single blank.
    EXPECT_EQ(has(text, line(" run_models(\"" + std::string(c.macro) + "\");") + " \n \n"), c.run)
        << c.macro;
    // No case here sets a current file, and each expects 'DUMMY'; asyn_motor, in the file name
    // test, expects an empty name instead.
    EXPECT_TRUE(has(text, line(" m.pocfilename    = 'DUMMY'"))) << c.macro;
    EXPECT_EQ(lua_syntax_error(text), "") << c.macro;
  }
}

TEST_F(ScriptExportCalc, ShortCircuitWritesEighteenParameters) {
  const auto [g, e] = script_export_fixture::place_of("shortcircuit");
  const std::size_t cell = model::CadParamTable::cell(g, e);
  // Nineteen labelled parameters are stored, one more than may be written, so the missing m.p19
  // shows a limit and not a lack of text. The padding to 38 columns puts the variable name where
  // the other tests' parameter lines have it.
  for (std::size_t j = 0; j < 19; ++j)
    tables().param_line[j][cell] = blank_pad("Parameter " + std::to_string(j + 1), 38) + "m.p" +
                                   std::to_string(j + 1);
  run("shortcircuit");
  const std::string text = script();
  EXPECT_TRUE(has(text, "\nm.p18 "));
  EXPECT_FALSE(has(text, "\nm.p19 "));
}

TEST_F(ScriptExportCalc, TheRotorOfTheInductionMachineWritesItsParametersTwice) {
  store_lines("ROTOR_SR_ASYN", {"Rotor outer diameter             [mm] m.rotor_diam"}, {80.0f});
  run("ROTOR_SR_ASYN");
  const std::string text = script();
  const std::string p = "\nm.rotor_diam      =       80.0 ";
  const std::size_t first = text.find(p);
  // Without this stop a missing parameter would make first + 1 wrap round to 0, and the second
  // search would simply start again from the beginning.
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(text.find(p, first + 1), std::string::npos);
  // The script must end with the pre_models call, so both copies of the parameters stand before
  // it.
  EXPECT_TRUE(text.ends_with(blank_pad(" pre_models(\"ROTOR_SR_ASYN\");", 80) + "\n \n"));
}

// The speed line follows the move action of the multi-position run just made (the words of
// multi_ctrl; a run in time leaves 3 there), not the cell of the calculation record, which a
// run from the menus leaves as an earlier script or torque run set it.
TEST_F(ScriptExportCalc, SpeedAndMovePathFollowTheMoveActionAndTheMoveType) {
  // record_cell contradicts move_action in each row. In the first, action 0 must give the rotating
  // speed although the record says 2, which as a move action gives the frequency line. Actions 2
  // and 3 share that line.
  struct Case {
    int coord;
    int move_action;
    float record_cell;
    std::string speed;
  };
  const Case cases[] = {
      {kCoordPolar, 0, 2.0f, " m.speed          =       1200.000 --   Speed: rotate  [1/min]"},
      {kCoordCartesian, 1, 0.0f, " m.speed_linear   =       1200.000 --   Speed: linear   [m/s]"},
      {kCoordPolar, 2, 0.0f, " m.frequency      =       1200.000 --   Frequency  [Hz]"},
      {kCoordPolar, 3, 0.0f, " m.frequency      =       1200.000 --   Frequency  [Hz]"},
  };
  for (const Case& c : cases) {
    reset_state();
    SetUp();
    control().coord_system = c.coord;
    state().calc.multi_ctrl->move_action = c.move_action;
    state().model.tpl_params->move_action = c.record_cell;
    state().base.machine->speed = 1200.0f;
    // The radius is held in metres and exported in millimetres: 0.0255 becomes 25.500.
    state().base.machine->fc_radius = 0.0255f;
    state().model.mc_key_curves->mck_fillf[1] = 1.8f;
    run("mult_cal_f_cur");
    const std::string text = script();
    EXPECT_TRUE(has(text, line(c.speed))) << c.speed;
    EXPECT_TRUE(has(text, line("m.fc_radius1      =         25.500 --   position [mm] of move path in air gap")));
    EXPECT_TRUE(has(text, line("m.loss_fact       =          1.800 --   Loss multiplication factor: 1 .. 1.8")));
  }
}

TEST_F(ScriptExportCalc, FileNamesOfTheCalculations) {
  model::TemplateState& t = *state().model.templates;
  // This export runs before any name is set and is checked at once, because the later exports
  // append to the same file.
  run("asyn_motor");
  EXPECT_TRUE(has(script(), line(" m.pocfilename    = ''")));

  // A leading "./" is dropped in the script, so this becomes 'currents/drive.poc', while
  // 'lists.txt', which has none, comes out unchanged.
  t.current_file = "./currents/drive.poc";
  t.txt_file_name = "lists.txt";
  t.ntib_file_name = "./points.ntib";
  const auto [g, e] = script_export_fixture::place_of("mult_cal_fast");
  tables().value[13][model::CadParamTable::cell(g, e)] = 2.0f;
  run("mult_cal_fast");
  run("pm_sym_loss");
  // The file is read once after both exports, so the checks do not say which of the two wrote a
  // name.
  const std::string text = script();
  EXPECT_TRUE(has(text, line(" m.pocfilename    = 'currents/drive.poc'")));
  EXPECT_TRUE(has(text, line(" m.txtfilename    = 'lists.txt'")));
  EXPECT_TRUE(has(text, line("m.ntibfilename   =  'points.ntib'")));
  EXPECT_EQ(lua_syntax_error(text), "");
}

TEST_F(ScriptExportCalc, DrawingMacrosAndMacrosWithoutARunLine) {
  state().model.templates->cgrad_settings = {1, 2};
  run("draw_c_grad");
  run("draw_f_lines");
  run("gen_out_file");
  const std::string text = script();
  // The pieces are joined into one search text, which also fixes their order: the mode, the
  // quality, a line with one blank, then the post_models call with nothing in between.
  EXPECT_TRUE(has(text, line("m.cgrad_mode  =   1. -- colorgradation mode:1=set;0=default") +
                            blank_pad("m.cgrad_qual  =   2. -- cgradation quality:1=B_ABS;2=ENTMAG", 80) +
                            "\n \n" + blank_pad("post_models(\"draw_c_grad\",\"b\")", 80) + "\n \n"));
  EXPECT_TRUE(has(text, line("--  draw_f_lines") + " \n" +
                            blank_pad("post_models(\"draw_f_lines\",\"b\")", 80) + "\n \n"));
  // Only the quoted name is ruled out, as a call would carry it; a plain heading with the name may
  // still be there.
  EXPECT_FALSE(has(text, "\"gen_out_file\""));
  EXPECT_EQ(lua_syntax_error(text), "");
}

// Every macro of the tables, one after the other, gives a script that loads.
TEST_F(ScriptExportCalc, EveryExportLoadsAsAScript) {
  paths();
  state().model.templates->nchn_rotate_count = 4;
  control().ctrl_word_block.set_integer(kWordDxfSeedPoints, 1);
  // This replaces the -70 that begun_file stored during SetUp. The first export of the loop then
  // begins the file, and the later ones add to it.
  export_state().script_unit = 0;  // a new file with its header
  std::vector<std::string> names;
  for (int e = 1; e <= model::kCadEntries; ++e) {
    for (int g = 1; g <= model::kCadGroups; ++g) {
      if (tables().name(g, e).is_blank()) continue;
      // store_macro looks the place up again by name, so the lines and values go to the cell that
      // lookup returns, while the export below uses g and e directly.
      script_export_fixture::store_macro(tables().name(g, e).text(), {1.5f, 2.0f, 30.0f});
      // The export gets copies, so nothing it does to its arguments can disturb the loop counters.
      int group = g, entry = e;
      write_cad_param_data_script(group, entry, "motor", "./file name.dat");
      if (g != 20) names.emplace_back(tables().name(g, e).text());  // group 20 has no name line
    }
  }
  // The lower bound keeps the test from passing on an empty or mostly blank table, and still lets
  // the catalogue grow.
  EXPECT_GT(names.size(), 180u);
  const std::string text = script();
  EXPECT_EQ(lua_syntax_error(text), "");
  // The blank after the name matters: without it a name could pass on the heading of a longer name
  // that begins the same way.
  for (const std::string& n : names) EXPECT_TRUE(has(text, "\n--  " + n + " ")) << n;
}

}  // namespace
}  // namespace quelm::ui::script_export_calc_test
