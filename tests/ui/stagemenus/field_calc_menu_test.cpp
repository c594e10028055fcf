// The field-calculation screens of the field stage played from input logs: the parameters each
// mask shows by problem type, the option editor of the static mask on a linear and on a
// nonlinear model (a region of the steel curve M330), the transient options and the progress
// panes the solutions write.
#include "ui/stagemenus/field_calc_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/solver/progress_sink.h"
#include "calc/solver/solver_control.h"
#include "model/db_test_helpers.h"
#include "model/materials/mc_attach.h"
#include "model/mc_test_helpers.h"
#include "msk/mask_fixture.h"
#include "msk/mask_front.h"
#include "stage_menu_log.h"
#include "ts/ts_state.h"
#include "ui/field_masks.h"

namespace quelm::ui {
namespace field_calc_menu_test {
namespace {

// A screen someone watches: the panes are written, messages are kept.
class WatchedScreen : public MessageSink {
 public:
  explicit WatchedScreen(std::vector<std::string>& texts) : texts_(texts) {}
  void write_mess(std::string_view text) override { texts_.emplace_back(text); }
  void write_mess_local(std::string_view text) override { texts_.emplace_back(text); }
  bool unattended_run() override { return false; }

 private:
  std::vector<std::string>& texts_;
};

class FieldCalcMenu : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFFIELDD");
    dir.enter();
    calc::SolverControl& s = sc();
    s.maxit = 300;
    s.maxcop = 1e-4f;
    s.reflim = 2;
    s.glblim = 0.01f;
    s.errcri = 2;
    state().calc.fe_contr->num_nonl_it = 300.0f;
    state().calc.fe_contr->error_perm = 0.01f;
    control().fe_contr_flag = 1;  // the values above are the model's FE control data
    state().base.messages = std::make_unique<WatchedScreen>(messages);
  }
  static calc::SolverControl& sc() { return *state().calc.solver; }
  // A linear region of one triangle.
  static void linear_region() { model::test::curve_region(0); }
  // A region of the steel curve, its file read.
  void steel_region() {
    const std::string path = dir.file("M330.MC");
    int key = 0;
    std::string message;
    ASSERT_EQ(model::test::attach_steel_curve(path, key, message), 0) << message;
    model::test::curve_region(key);
  }
  static std::string cells(int row, int col, int width) {
    return screen_row(row).substr(static_cast<std::size_t>(col - 1),
                                  static_cast<std::size_t>(width));
  }
  void play(const test::StageLog& log) { log.play(dir, "field.MLO"); }

  quelm::test::ScratchDir dir;
  std::vector<std::string> messages;
  std::vector<int> menu;
};

// What `field_calc_option` shows by problem type and settings.
TEST_F(FieldCalcMenu, TheMaskOfTheProblemTypeShowsTheParameters) {
  linear_region();
  struct Case {
    int type, refine, maxit;
    int row, col, width;
    std::string shown;
  };
  const Case cases[] = {
      // An AC model has no fast refinement: mode 2 shows as "   refine".
      {kProblemMagnetodynamic, 2, 300, 15, 26, 12, "   refine   "},
      {kProblemMagnetostatic, 2, 300, 15, 26, 12, " fast refine"},
      {kProblemMagnetostatic, 0, 1, 8, 38, 10, " linear   "},
      // The electrostatic field shows its parameters on the static mask.
      {kProblemElectrostatic, 0, 1, 8, 38, 10, " linear   "},
      {kProblemMechanical, 0, 1, 8, 38, 10, " linear   "},
      {kProblemMagnetostatic, 0, 300, 8, 38, 10, " nonlinear"},
      {kProblemMagnetostatic, 0, 300, 19, 26, 5, "    1"},
      {kProblemMagnetostatic, 0, 300, 19, 34, 6, " 70000"},
      {kProblemMagnetostatic, 0, 300, 10, 38, 10, " actual   "},
      // The static mask shows the change limit in percent.
      {kProblemMagnetostatic, 1, 300, 18, 39, 10, " 1.000    "},
      {kProblemMagnetostatic, 1, 300, 16, 26, 13, " energy      "},
  };
  for (const Case& c : cases) {
    control().problem_type = c.type;
    sc().refine = c.refine;
    sc().maxit = c.maxit;
    field_calc_option(menu);
    std::string name;
    int placement = 0;
    msk::get_mask_on_screen(name, placement);
    EXPECT_EQ(name, std::string(field_mask_name(c.type))) << c.type;
    EXPECT_EQ(cells(c.row, c.col, c.width), c.shown) << c.type << " " << c.refine;
    EXPECT_GE(menu.size(), 8u);
    if (c.type == kProblemMagnetodynamic) {
      EXPECT_EQ(sc().refine, 1);
    }
  }
  // A linear solution leaves the permeability mode and its limit off the screen.
  sc().maxit = 1;
  control().problem_type = kProblemMagnetostatic;
  msk::open_mask("MFFIELD", 0);
  field_calc_option(menu);
  EXPECT_EQ(cells(10, 38, 10), "          ");
  EXPECT_EQ(cells(12, 38, 10), "          ");
}

// The thermal mask gets only its menu; an AC frequency of exactly 0 is taken from the 50 Hz,
// which the mask shows before.
TEST_F(FieldCalcMenu, ThermalShowsOnlyTheMenuAndAcFrequencyComesFromHertz) {
  linear_region();
  control().problem_type = kProblemThermal;
  field_calc_option(menu);
  EXPECT_EQ(cells(19, 26, 5), "     ") << screen_row(19);
  control().problem_type = kProblemMagnetodynamic;
  control().field_freq = 0.0f;
  field_calc_option(menu);
  field_freq_time(0);
  EXPECT_FLOAT_EQ(control().field_freq, 314.15927f);
  EXPECT_NE(cells(21, 26, 12).find("50.00"), std::string::npos) << screen_row(21);
}

// The option editor on a model without elements shows MAXIT and asks nothing; on a linear
// model it asks only the refinement.
TEST_F(FieldCalcMenu, OptionsOfAnEmptyAndOfALinearModel) {
  control().problem_type = kProblemMagnetostatic;
  state().calc.fe_contr->num_nonl_it = 12.5f;
  test::StageLog empty("MFFIELDD");
  play(empty);
  field_options_static(menu);
  EXPECT_EQ(sc().maxit, 13) << "halves away from zero";
  EXPECT_EQ(cells(9, 44, 3), " 13");
  EXPECT_TRUE(empty.all_read());

  linear_region();
  test::StageLog log("MFFIELDD");
  log.integer("REFINE", 14).integer("DRWMOD", 25).integer("ERRCRI", 19).integer("REFLIM", 4);
  log.real("GLBLIM", 0.5);
  play(log);
  field_options_static(menu);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(sc().maxit, 1);
  EXPECT_EQ(sc().refine, 1);
  EXPECT_EQ(sc().drwmod, 1);
  EXPECT_EQ(sc().errcri, 1);
  EXPECT_EQ(sc().reflim, 4);
  EXPECT_FLOAT_EQ(sc().glblim, 0.005f);
  EXPECT_EQ(cells(8, 38, 10), " linear   ");
  EXPECT_EQ(cells(15, 26, 12), "   refine   ");
}

// The nonlinear model: passes above 300 are capped, MAXIT 1 makes the solution linear with the
// permeability fields blank, the limit is asked in percent.
TEST_F(FieldCalcMenu, OptionsOfANonlinearModel) {
  control().problem_type = kProblemMagnetostatic;
  steel_region();
  struct Case {
    int maxit;
    int maxit_after;
    bool linear;
  };
  for (const Case c : {Case{400, 300, false}, Case{25, 25, false}, Case{1, 1, true}}) {
    sc().maxcop = 1e-7f;
    test::StageLog log("MFFIELDD");
    log.integer("MAXIT", c.maxit).integer("RESPER", 23);
    if (!c.linear) log.real("MINE2M", 0.05);
    log.integer("REFINE", 13);
    play(log);
    field_options_static(menu);
    EXPECT_TRUE(log.all_read()) << c.maxit;
    EXPECT_EQ(sc().maxit, c.maxit_after);
    EXPECT_FLOAT_EQ(state().calc.fe_contr->num_nonl_it, static_cast<float>(c.maxit_after));
    EXPECT_EQ(sc().refine, 0);
    EXPECT_EQ(cells(16, 26, 13), "             ") << "no refinement, no error quantity";
    if (c.linear) {
      EXPECT_EQ(cells(8, 38, 10), " linear   ");
      EXPECT_EQ(cells(10, 38, 10), "          ");
      EXPECT_EQ(cells(12, 38, 10), "          ");
      EXPECT_EQ(control().nonlin_flag, 0);
      EXPECT_FLOAT_EQ(sc().maxcop, 0.0002f) << "a limit below 1e-6 is reset";
      // With passes again the mask shows the reset limit in percent.
      sc().maxit = 10;
      field_calc_option(menu);
      EXPECT_EQ(cells(12, 38, 10), "0.2000E-01") << screen_row(12);
    } else {
      EXPECT_EQ(cells(8, 38, 10), " nonlinear");
      EXPECT_EQ(sc().permode, 1);
      EXPECT_FLOAT_EQ(sc().maxcop, 0.0005f);
      EXPECT_EQ(sc().nonlin_mode, 1);
    }
    state().calc.fe_contr->num_nonl_it = 300.0f;
  }
}

// The number of field lines and the drawing mode of multiple results.
TEST_F(FieldCalcMenu, FieldLinesAndMultipleDrawingMode) {
  control().problem_type = kProblemMagnetostatic;
  test::StageLog log("MFFIELDD");
  log.integer("NUMLIN", 35).integer("FUNCT", 2).menu(5);
  play(log);
  int count = 0;
  field_numlin(count);
  EXPECT_EQ(count, 35);
  EXPECT_EQ(state().ui.field_masks->menu.line_count, 35);
  int choice = 1;
  field_funct_mode(choice, kProblemMagnetostatic);
  EXPECT_EQ(choice, 2);
  EXPECT_EQ(cells(11, 74, 4), "f(x)");
  field_calc_option(menu);
  int item = kFieldCalone;
  field_menu_choice(item, menu, kProblemMagnetostatic);
  EXPECT_EQ(item, kFieldFlines);
  EXPECT_TRUE(log.all_read());
}

// The transient mask: without a sliding radius the motion is " none" (also from rotate before),
// a time-step option 0 becomes 1; the edit part takes the options.
TEST_F(FieldCalcMenu, TransientOptions) {
  control().problem_type = kProblemTransient;
  linear_region();
  FieldMenuSettings& s = state().ui.field_masks->menu;
  s.ts_motion = 0.0f;
  s.ts_dt_option = 0;
  field_param_ts(0);
  EXPECT_FLOAT_EQ(s.ts_motion, -1.0f);
  EXPECT_EQ(s.ts_dt_option, 1);
  EXPECT_EQ(cells(16, 16, 8), " none   ");
  EXPECT_EQ(cells(14, 22, 11), "dt as given");
  EXPECT_EQ(cells(16, 38, 10), "          ") << "no speed without rotation";

  state().base.machine->sl_radius = 0.03f;
  state().base.machine->speed = 3000.0f;
  test::StageLog log("MFFIELTS");
  log.real("GLBLIM", 2.0).integer("OPTIMI", 3).integer("INITIA", 4).integer("MOVE", 2);
  log.real("SPEED", 1500.0).real("SRCANG", 10.0).real("ROTANG", -5.0);
  play(log);
  field_param_ts(1);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(sc().maxit, 300) << "a linear model is asked no passes";
  EXPECT_FLOAT_EQ(sc().glblim, 0.02f);
  EXPECT_EQ(s.ts_dt_option, 3);
  EXPECT_EQ(sc().refine, 3);
  EXPECT_FLOAT_EQ(s.ts_motion, 0.0f);
  EXPECT_FLOAT_EQ(state().base.machine->speed, 1500.0f);
  EXPECT_FLOAT_EQ(ts::ts_state().source_angle, 10.0f) << "the angles are those of the run";
  EXPECT_FLOAT_EQ(ts::ts_state().rotor_angle0, -5.0f);
}

// The source and rotor angles the mask shows are those the time stepping starts from, as
// `set_calc_mode` set them.
TEST_F(FieldCalcMenu, TransientMaskShowsTheAnglesOfTheRun) {
  control().problem_type = kProblemTransient;
  linear_region();
  state().base.machine->sl_radius = 0.03f;
  ts::ts_state().source_angle = 12.5f;
  ts::ts_state().rotor_angle0 = -7.5f;
  field_param_ts(0);
  EXPECT_FLOAT_EQ(std::stof(cells(17, 27, 10)), 12.5f) << cells(17, 27, 10);
  EXPECT_FLOAT_EQ(std::stof(cells(17, 38, 10)), -7.5f) << cells(17, 38, 10);
}

// The solutions' progress in the panes: the permeability change only from the second pass on,
// the refinement change as an absolute value, the inner iteration in percent.
TEST_F(FieldCalcMenu, TheSolutionsWriteTheirProgressIntoThePanes) {
  control().problem_type = kProblemMagnetostatic;
  msk::open_mask("MFFIELDD", 0);
  calc::FieldIterValues v;
  v.it_limit = 500;
  v.it_used = 42;
  v.pass = 1;
  v.nonlin_flag = 1;
  v.maxit = 300;
  v.reluct_change = 0.03f;
  v.maxcop = 1e-4f;
  v.watch_element = 3;
  v.watch_mu = 812.0f;
  v.watch_b = 1.5f;
  field_param_iter(v);
  EXPECT_EQ(cells(4, 27, 5), "   42");
  EXPECT_EQ(cells(9, 38, 3), "  1");
  EXPECT_EQ(cells(11, 38, 10), "          ") << "no change in the first pass";
  EXPECT_NE(cells(20, 70, 10).find("1.5"), std::string::npos) << screen_row(20);
  v.pass = 2;
  field_param_iter(v);
  EXPECT_EQ(cells(11, 38, 10), " 3.000    ") << screen_row(11);

  field_param_adapt(1234, 2, -0.004f, 1e-4f, 5, 0.01f);
  EXPECT_EQ(cells(19, 26, 5), " 1234");
  EXPECT_EQ(cells(17, 26, 2), " 2");
  EXPECT_EQ(cells(17, 31, 2), " 5");
  EXPECT_EQ(cells(18, 26, 10), "0.4000    ") << screen_row(18);

  // Another mask on the screen is left alone.
  msk::open_mask("MFFIELTH", 0);
  const std::string before = screen_row(4);
  v.it_used = 77;
  field_param_iter(v);
  EXPECT_EQ(screen_row(4), before);
}

}  // namespace
}  // namespace field_calc_menu_test
}  // namespace quelm::ui
