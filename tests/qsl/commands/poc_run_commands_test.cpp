// A multi-position run that the script steps itself: `read_poc_file` sets the windings, the
// shape and the move range up, `update_curr_pos` gives each step its position and currents.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "qsl/runtime/qsl_state.h"
#include "qsl/qsl_fixture.h"
#include "support/test_support.h"

namespace quelm::qsl::test {
namespace poc_run_commands_test {

// Windings 1, 2, 3 with sine currents 120 electrical degrees apart.
constexpr const char* kPoc = "3\n1\n2\n3\n0\n240\n120\n180\nsin  \n0\n0\n";

class PocRunCommands : public QslFixture {
 protected:
  // The fixture's machine with its windings, taken as a machine of four pole pairs.
  void machine() {
    const std::string fixture = quelm::test::fixture("airgap/airgap_machines.qsl");
    ASSERT_EQ(run("exit_on_error = true\ndofile(\"" + fixture + "\")\npm_poles(0, true)"), "");
    state().base.machine->num_pol_pair = 4;
    quelm::test::write_file(file("x.poc"), kPoc);
  }
  std::string poc() const { return file("x.poc"); }
  ScriptPositionRun& script_run() { return state().qsl.run->script_run; }
};

TEST_F(PocRunCommands, StepsOverTwoPolePitchesWithBalancedCurrents) {
  machine();
  ASSERT_EQ(run("assert(read_poc_file('" + poc() + "', 91, 10) == 0)"), "");
  EXPECT_EQ(script_run().move_range, 90.0f);
  EXPECT_NEAR(script_run().elec_freq, 4000.0f / 60.0f, 1e-3f);
  ASSERT_EQ(run("p1, s1, st1 = update_curr_pos(1)\np46, s46, st46 = update_curr_pos(46, 2)"), "");
  EXPECT_EQ(eval("p1"), "0.0");
  EXPECT_NEAR(std::stod(eval("s1")), 1.0, 1e-5);
  EXPECT_EQ(eval("st1"), "0");
  EXPECT_NEAR(std::stod(eval("p46")), 45.0, 1e-3);
  EXPECT_NEAR(std::stod(eval("s46")), 1.0, 1e-5);
  EXPECT_EQ(eval("st46"), "0");
  // Three balanced sine currents of 10 A scaled by 2: RMS 20 / sqrt(2), amplitude 20.
  EXPECT_NEAR(script_run().cur_rms_result, 20.0f / std::sqrt(2.0f), 1e-3f);
  EXPECT_NEAR(script_run().cur_amp_result, 20.0f, 1e-3f);
  // The winding currents of step 46 (half a period on: 45 of 90 degrees) are kept.
  const calc::PosResultTables& res = state().calc.multi_pos->results;
  const calc::MultiWdgTab& t = *state().calc.multi_wdg;
  for (int w = 1; w <= 3; ++w)
    EXPECT_NEAR(res.pos_wdg_current.at(46, w, 1, 1),
                2.0f * t.currents[static_cast<std::size_t>(w - 1)], 1e-4f);
  EXPECT_NEAR(res.pos_wdg_current.at(46, 1, 1, 1), 0.0f, 1e-3f);  // sin of 180 degrees
}

TEST_F(PocRunCommands, TheAngleOfTheCurrentShiftsThePlaceOfEvaluation) {
  machine();
  ASSERT_EQ(run("read_poc_file('" + poc() + "', 91, 10, 90)\nupdate_curr_pos(1)"), "");
  // -90 degrees of the period: sin(-90) on winding 1.
  EXPECT_NEAR(state().calc.multi_wdg->currents[0], -10.0f, 1e-3f);
}

TEST_F(PocRunCommands, RefusalsAreScriptErrors) {
  EXPECT_NE(script_failure("read_poc_file('none.poc', 91)").find("read_poc_file(), Windings not defined (1)"),
            std::string::npos);
  machine();
  EXPECT_NE(script_failure("read_poc_file('" + file("missing.poc") + "', 91)")
                .find("read_poc_file(), No files or error in read poc file"),
            std::string::npos);
  ASSERT_EQ(run("read_poc_file('" + poc() + "', 91, 10)"), "");
  for (const char* call : {"update_curr_pos(0)", "update_curr_pos(92)"}) {
    SCOPED_TRACE(call);
    EXPECT_NE(script_failure(call).find("update_curr_pos(), Position number out of range"),
              std::string::npos);
  }
  script_run().current_control = 2;
  EXPECT_NE(script_failure("update_curr_pos(2)").find("update_curr_pos(), FC_CM_TYP = 2 not permitted"),
            std::string::npos);
}

// From the third step on the currents of the steps before are drawn, one curve per winding,
// titled with the angle of the current; a run whose currents are all 0 draws nothing.
class PocRunDrawing : public PocRunCommands {
 protected:
  void SetUp() override {
    PocRunCommands::SetUp();
    grf::gd_install(std::make_unique<grf::test::RecordingDevice>(calls));
    grf::g_init_f(0, "BASE", io::run_scratch_dir() + "POCRUN");
    grf::view().graphics_on = 1;
  }
  void TearDown() override {
    grf::g_close_library();
    PocRunCommands::TearDown();
  }
  bool titled() const {
    for (const grf::test::LoggedText& t : grf::test::logged_texts(calls))
      if (t.text.find("Angle I vs Up:  -30.00") != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> calls;
};

TEST_F(PocRunDrawing, StepsBeforeTheThirdAreDrawnFromIt) {
  machine();
  ASSERT_EQ(run("read_poc_file('" + poc() + "', 91, 10, -30)"), "");
  calls.clear();  // the check diagram of the file
  ASSERT_EQ(run("update_curr_pos(1)\nupdate_curr_pos(2)"), "");
  EXPECT_TRUE(grf::test::logged_calls(calls, "draw").empty());
  ASSERT_EQ(run("update_curr_pos(3)"), "");
  EXPECT_TRUE(titled());
  EXPECT_FALSE(grf::test::logged_calls(calls, "draw").empty());

  calls.clear();
  state().calc.multi_pos->results.pos_wdg_current.clear();
  ASSERT_EQ(run("update_curr_pos(4)"), "");
  EXPECT_FALSE(titled()) << "no currents kept, nothing drawn";
}

// A script that drew nothing before still sees the currents of its steps: reading the shape
// file turns the graphics on.
TEST_F(PocRunDrawing, ReadingTheShapeFileTurnsTheGraphicsOn) {
  machine();
  grf::view().graphics_on = 0;
  ASSERT_EQ(run("read_poc_file('" + poc() + "', 91, 10, -30)"), "");
  EXPECT_EQ(grf::view().graphics_on, 1);
  calls.clear();
  ASSERT_EQ(run("update_curr_pos(1)\nupdate_curr_pos(2)\nupdate_curr_pos(3)"), "");
  EXPECT_TRUE(titled());
}

// A step's curves cover the model: the next display of the model draws it again.
TEST_F(PocRunDrawing, AStepLeavesTheModelToBeDrawnAgain) {
  machine();
  ASSERT_EQ(run("read_poc_file('" + poc() + "', 91, 10, -30)\nupdate_curr_pos(1)\nupdate_curr_pos(2)"), "");
  grf::view().model_shown = 1;
  ASSERT_EQ(run("update_curr_pos(3)"), "");
  EXPECT_EQ(grf::view().model_shown, 0);
}

}  // namespace poc_run_commands_test
}  // namespace quelm::qsl::test
