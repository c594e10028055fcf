// The readers of "pm-motor_sim" and "uni-motor_sim": the variables they require, the current
// file, the refusals of a batch run and the step counts of the universal motor.
#include <gtest/gtest.h>

#include <string>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/machine_param.h"
#include "calc/losses/commutator_current_file.h"
#include "calc/motorsim/commutator_motor_sim.h"
#include "calc/motorsim/motor_characteristic.h"
#include "calc/multi/multi_wdg_tab.h"
#include "calc/pmchar/corect_cmm_file.h"
#include "calc/motorsim/motor_sims.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/multi_ctrl.h"
#include "qsl/pm_commutator_machine.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace motor_sim_readers_test {

constexpr const char* kUniRun = R"(
m.voltage = 24      m.frequency = 0     m.current = 5       m.arm_resist = 0.5
m.fld_resist = 0    m.ext_react = 0     m.brush_angl = 0    m.brush_volt = 1
m.fc_radius = 28    m.arm_length = 100  m.num_par_wd = 1    m.num_poles = 2
m.npoles_gen = 2    m.arm_wd_key = 0    m.fld_wd_key = 0
m.min_speed = 0     m.max_speed = 5000  m.sim_steps = 20
m.cmmfilename = 'pm_dc.cmm'
)";

class MotorSimReaders : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    ASSERT_EQ(run(kPmCommutatorMachine), "") << log();
  }
  int flux_steps() const { return state().calc.results->motor_sim.flux_tables.count; }
};

TEST_F(MotorSimReaders, ThePmReaderWantsItsOwnBrushAngleName) {
  const std::string pm = std::string(kPmMotorSimRun);
  std::string script = pm;
  script.replace(script.find("m.brush_angle = 0"), 17, "m.brush_angl = 0 ");
  const std::string error = run(script);
  EXPECT_NE(error.find("Parameter \"m.brush_angle\" undefined"), std::string::npos) << error;
  EXPECT_EQ(flux_steps(), 0);
}

TEST_F(MotorSimReaders, AMissingCurrentFileEndsTheRunBeforeAnyFieldStep) {
  std::string script = std::string(kUniRun) + "st = run_models('uni-motor_sim')";
  script.replace(script.find("'pm_dc.cmm'"), 11, "'none.cmm'");
  ASSERT_EQ(run(script), "") << log();
  EXPECT_NE(log().find("File not found"), std::string::npos) << log();
  EXPECT_EQ(flux_steps(), 0);
}

TEST_F(MotorSimReaders, ABatchRunRefusesWhatWouldWaitOrDivideByZero) {
  struct Case {
    const char* change;
    const char* message;
  } cases[] = {
      {"m.arm_wgd_key = -1", calc::kPickRefusedSelectionPm},
      {"m.fc_radius = 0", calc::kPickRefusedRadius},
      {"m.fc_radius = 10", calc::kNoArmatureInsideText},
      {"m.arm_resist = 0", calc::kNoResistanceText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    state().calc.results->motor_sim.flux_tables.count = 0;
    const std::string before = log();
    std::string script = kPmMotorSimRun;
    script.insert(script.find("st_pm = run_models"), std::string(c.change) + "\n");
    ASSERT_EQ(run(script), "") << log();
    const std::string added = log().substr(before.size());
    EXPECT_NE(added.find(std::string(quelm::trimmed(c.message))), std::string::npos) << added;
    EXPECT_EQ(flux_steps(), 0);
  }
}

TEST_F(MotorSimReaders, TheUniversalMotorTakesItsCurrentStepsFromTheSimulationSteps) {
  struct Case {
    const char* steps;
    int current_steps;
  } cases[] = {{"12", 5}, {"100", 16}};
  for (const Case& c : cases) {
    ASSERT_EQ(run(std::string(kUniRun) + "m.sim_steps = " + c.steps +
                  "\nst = run_models('uni-motor_sim')"),
              "")
        << log();
    EXPECT_EQ(flux_steps(), c.current_steps) << c.steps;
  }
}

TEST_F(MotorSimReaders, TheAdjustedCurrentFileIsReadBackWithItsPhaseAngles) {
  std::string file = "pm_dc.cmm", message;
  ASSERT_EQ(calc::read_com_file(file, message), 0) << message;
  calc::MultiWdgTab& t = *state().calc.multi_wdg;
  for (int i = 0; i < 6; ++i) t.phases[static_cast<std::size_t>(i)] = 30.0f * i + 7.5f;
  std::string text;
  ASSERT_EQ(calc::corect_cmm_file(path() / "pm_dc.cmm", text, 60), 0);
  t.phases.fill(0.0f);
  t.keys.fill(0);
  file = "pm_dc.cmm";
  ASSERT_EQ(calc::read_com_file(file, message), 0) << message;
  const std::array<int, 6> keys = {4, 5, 6, 1, 2, 3};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(t.keys[static_cast<std::size_t>(i)], keys[static_cast<std::size_t>(i)]);
    EXPECT_FLOAT_EQ(t.phases[static_cast<std::size_t>(i)], 30.0f * i + 7.5f);
  }
  EXPECT_FLOAT_EQ(state().base.machine->move_period, 360.0f);
}

// "com-motor_sim" with only its required variables: the dialog values 5 to 19 are 0, so the
// run stops at the torque path radius of 0 (no picking in a batch run), after the reader set
// the move steps (rounded) of the movement.
TEST_F(MotorSimReaders, TheCommutatorReaderNeedsOnlyItsRequiredVariables) {
  const std::string script = R"(
    m.curr_step = 3  m.current = 2.5  m.brush_angl = 0  m.skew_angle = 0
    m.cmmfilename = 'pm_dc.cmm'  m.nu_move_steps = 12.5  m.range_phi = 90  m.phi_start = 10
  )";
  state().calc.multi_ctrl->nmove = 0;
  state().calc.multi_ctrl->linear_flag = 0;
  ASSERT_EQ(run(script + "st_cm = run_models('com-motor_sim')"), "") << log();
  EXPECT_EQ(eval("st_cm"), "-1") << log();
  EXPECT_NE(log().find(quelm::trimmed(calc::kPickRefusedRadius)), std::string::npos) << log();
  EXPECT_EQ(flux_steps(), 0);

  // No current: refused before any field step.
  ASSERT_EQ(run("m.fc_radius = 27 m.current = 0 st_cm = run_models('com-motor_sim')"), "");
  EXPECT_EQ(eval("st_cm"), "-1") << log();
  EXPECT_NE(log().find(calc::kCmNoCurrentText), std::string::npos) << log();
  EXPECT_EQ(flux_steps(), 0);
  ASSERT_EQ(run("m.fc_radius = nil m.current = 2.5"), "");

  // A missing required variable stops before the movement is touched.
  state().calc.multi_ctrl->nmove = 7;
  const std::string error =
      run("m.phi_start = nil st_cm = run_models('com-motor_sim')");
  EXPECT_NE(error.find("Parameter \"m.phi_start\" undefined"), std::string::npos) << error;
  EXPECT_EQ(state().calc.multi_ctrl->nmove, 7);
}

TEST_F(MotorSimReaders, TheCommutatorReaderRoundsTheMoveSteps) {
  // A current file that cannot be read ends the reader after the movement was read.
  const std::string script = R"(
    m.curr_step = 3  m.current = 2.5  m.brush_angl = 0  m.skew_angle = 0
    m.cmmfilename = 'none.cmm'  m.nu_move_steps = 12.5  m.range_phi = 90  m.phi_start = 10
    st_cm = run_models('com-motor_sim')
  )";
  ASSERT_EQ(run(script), "") << log();
  EXPECT_EQ(eval("st_cm"), "-1");
  EXPECT_NE(log().find("File not found"), std::string::npos) << log();
  EXPECT_EQ(state().calc.multi_ctrl->nmove, 13);
  EXPECT_FLOAT_EQ(state().calc.multi_ctrl->range_phi, 90.0f);
  EXPECT_FLOAT_EQ(state().calc.multi_ctrl->phi_start, 10.0f);
}

}  // namespace motor_sim_readers_test
}  // namespace quelm::qsl::test
