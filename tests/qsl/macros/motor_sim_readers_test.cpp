// The readers of "pm-motor_sim" and "uni-motor_sim": the variables they require, the current
// file, the refusals of a batch run and the step counts of the universal motor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/machine_param.h"
#include "calc/losses/commutator_current_file.h"
#include "calc/motorsim/commutator_motor_sim.h"
#include "calc/motorsim/motor_characteristic.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/pmchar/corect_cmm_file.h"
#include "calc/motorsim/motor_sims.h"
#include "calc/multi/calc_results.h"
#include "model/runs/multi_ctrl.h"
#include "grf/replayed_picks.h"
#include "grf/view_hooks.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/model_db.h"
#include "model/draw/winding_drawing.h"
#include "qsl/pm_commutator_machine.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace motor_sim_readers_test {

// The PM motor run as a series motor: its current file gives the coils 4, 5, 6 (180 degrees, an
// odd half period: positive) and 1, 2, 3 (0 degrees: negative) the currents of the brushes on
// the q axis, as "pm-motor_sim" gives them by their place in the file. The file of the PM
// motor has no phase angles: every coil would carry the negative current, the brushes would
// stand on the d axis and the torque flux would be nil.
constexpr const char* kUniRun = R"(
local cmm = assert(io.open('uni_dc.cmm', 'w'))
cmm:write("6\n4\n5\n6\n1\n2\n3\n180\n180\n180\n0\n0\n0\n360\n0\n0\n")
cmm:close()
m.voltage = 24      m.frequency = 0     m.current = 5       m.arm_resist = 0.5
m.fld_resist = 0    m.ext_react = 0     m.brush_angl = 0    m.brush_volt = 1
m.fc_radius = 28    m.arm_length = 100  m.num_par_wd = 1    m.num_poles = 2
m.npoles_gen = 2    m.arm_wd_key = 0    m.fld_wd_key = 0
m.min_speed = 0     m.max_speed = 5000  m.sim_steps = 20
m.cmmfilename = 'uni_dc.cmm'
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
  script.replace(script.find("'uni_dc.cmm'"), 12, "'none.cmm'");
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

// The armature's conductors and each coil's flux per turn come from its turns per coil side: a
// coil of individual turns (record 0, its sides 20 each) induces as the coil of 20 turns.
TEST_F(MotorSimReaders, CoilsOfIndividualTurnsInduceAsCoilsOfUniformTurns) {
  std::vector<float> emk[2];
  std::string status[2];
  for (const bool individual : {false, true}) {
    SCOPED_TRACE(individual);
    const model::WbTable& t = model::db().wb_table;
    for (int k = 1; k <= t.hwm; ++k) {
      if (!t.in_use(k)) continue;
      std::vector<std::int32_t> sides;
      model::get_wb_sr(k, sides);
      for (std::int32_t sr : sides) ASSERT_EQ(model::read_sr_fields(std::abs(sr)).nturns, 20);
      if (individual) model::change_wb(k, [](model::WbFields& w) { w.nturns = 0.0f; });
    }
    state().calc.results->motor_sim.flux_tables.count = 0;
    ASSERT_EQ(run(kPmMotorSimRun), "") << log();
    status[individual ? 1 : 0] = eval("st_pm");
    ASSERT_EQ(flux_steps(), 8) << log();
    const calc::MotorFluxTables& f = state().calc.results->motor_sim.flux_tables;
    emk[individual ? 1 : 0].assign(f.emk.begin() + 1, f.emk.begin() + 9);
  }
  EXPECT_EQ(status[1], status[0]);
  ASSERT_GT(emk[0].back(), 0.0f);
  for (std::size_t k = 0; k < 8; ++k) EXPECT_NEAR(emk[1][k], emk[0][k], 1e-4f * emk[0][k]) << k;
}

TEST_F(MotorSimReaders, TheUniversalMotorTakesItsCurrentStepsFromTheSimulationSteps) {
  struct Case {
    const char* steps;
    int current_steps;
    int points;
  } cases[] = {{"12", 5, 20}, {"100", 16, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    for (const auto& e : std::filesystem::directory_iterator(path()))
      if (e.path().extension() == ".BCH") std::filesystem::remove(e.path());
    ASSERT_EQ(run(std::string(kUniRun) + "m.sim_steps = " + c.steps +
                  "\nst = run_models('uni-motor_sim')"),
              "")
        << log();
    EXPECT_EQ(flux_steps(), c.current_steps);
    ASSERT_GE(std::stoi(eval("st")), 0) << log();
    // The first step, at a millionth of the currents, takes its torque flux from the steps
    // above: the iron is linear, the torque flux of every step the same.
    const calc::MotorFluxTables& t = state().calc.results->motor_sim.flux_tables;
    EXPECT_NEAR(t.torq[1], t.torq[2], 0.01 * t.torq[2]);

    // The characteristic file: the number of points asked for, a line per current step, and
    // a row per current of the sweep from 2 IN down to 0.05 IN whose speed lies in the limits.
    std::string bch;
    for (const auto& e : std::filesystem::directory_iterator(path()))
      if (e.path().extension() == ".BCH") bch = quelm::test::read_file(e.path().string());
    const std::string label = " Number of steps                   =    ";
    const std::size_t at = bch.find(label);
    ASSERT_NE(at, std::string::npos) << log();
    EXPECT_EQ(std::stod(bch.substr(at + label.size(), 15)), c.points) << bch;
    const std::size_t table = bch.find(" Current [A]");
    const std::size_t sweep = bch.find(" Speed [1/min]");
    ASSERT_LT(table, sweep);
    const auto tab_lines = [&](std::size_t from, std::size_t to) {
      int count = 0;
      for (std::size_t p = bch.find('\n', from); p != std::string::npos && p + 1 < to;
           p = bch.find('\n', p + 1))
        if (bch.find('\t', p) < std::min(to, bch.find('\n', p + 1))) ++count;
      return count;
    };
    EXPECT_EQ(tab_lines(table, sweep), c.current_steps) << bch;
    // The sweep steps by 1.95 IN / (points - 1); the bounds 2 IN and 0.05 IN give no row.
    const int rows = tab_lines(sweep, bch.size());
    EXPECT_GE(rows, c.points - 2) << bch;
    EXPECT_LE(rows, c.points - 1) << bch;
  }
}

// The simulations at the screen, as the dialog starts them (a script run is a batch run and
// refuses to pick): the windings picked with the pointer, the full stop ending the picking.
class Screen : public MessageSink {
 public:
  bool unattended_run() override { return false; }
  void write_mess(std::string_view text) override { messages.emplace_back(text); }
  bool said(std::string_view text) const {
    return std::find(messages.begin(), messages.end(), text) != messages.end();
  }
  std::vector<std::string> messages;
};

class MotorSimPicks : public MotorSimReaders {
 protected:
  void SetUp() override {
    MotorSimReaders::SetUp();
    ASSERT_EQ(run(kUniRun), "") << log();  // writes the current file of the series motor
    auto owned = std::make_unique<Screen>();
    screen = owned.get();
    state().base.messages = std::move(owned);
    state().base.control->batch_mode = 0;
    auto hooks = std::make_unique<grf::test::ReplayedPicks>();
    picks = hooks.get();
    grf::install_view_hooks(std::move(hooks));
  }
  void TearDown() override {
    grf::install_view_hooks(nullptr);
    MotorSimReaders::TearDown();
  }
  // A pick at radius r (mm) and angle a (degrees).
  void pick_at(float r, float a) {
    const float rad = a * 3.14159265f / 180.0f;
    picks->pick(0.001f * r * std::cos(rad), 0.001f * r * std::sin(rad));
  }
  // Runs the simulation `sim` after reading the current file; its status.
  template <class Input, class Sim>
  int simulate(const char* file, Input input, Sim sim) {
    int status = -1;
    EXPECT_EQ(call([&] {
                std::string name = file, message;
                ASSERT_EQ(calc::read_com_file(name, message), 0) << message;
                calc::MotorCharSteps steps{0.0f, 0.0f, 20.0f};
                calc::MotorSpeedRange speeds{0, 5000};
                std::string text;
                sim(input, steps, speeds, status, text);
              }),
              "");
    return status;
  }
  Screen* screen = nullptr;
  grf::test::ReplayedPicks* picks = nullptr;
};

// 24 V, 5 A, 0.5 Ohm, the torque path at 28 mm, 100 mm, 1 V brushes, one path, two poles.
constexpr calc::UniMotorInput kUniInput = {24, 0, 5, 0.5f, 0, 0, 0, 1, 28, 100, 1, 2, 2, 0, 0};
constexpr calc::PmMotorInput kPmInput = {24, 5, 0.5f, 28, 100, 0, 1, 0, 2, 2, 0, 0, 0, 0, 0};

TEST_F(MotorSimPicks, TheFieldPickRefusesTheGapAndAnArmatureCoilUntilTheFullStop) {
  pick_at(29.0f, 0.0f);   // the air gap
  pick_at(23.0f, 15.0f);  // coil A1 of the armature
  picks->pick(0.0f, 0.0f, model::kKeyEndPicking);
  calc::UniMotorInput input = kUniInput;
  input[14] = -1.0f;
  EXPECT_EQ(simulate("uni_dc.cmm", input, calc::uni_motor_sim), 0) << log();
  EXPECT_TRUE(picks->pending.empty());
  EXPECT_TRUE(screen->said(" Select field winding"));
  EXPECT_TRUE(screen->said(" No winding found at pointer location"));
  EXPECT_TRUE(screen->said(" Wrong winding type"));
  EXPECT_FALSE(screen->said(" Select armature winding"));
  // No field winding picked: the magnets excite the field steps.
  EXPECT_EQ(flux_steps(), 5) << ::testing::PrintToString(screen->messages);
}

TEST_F(MotorSimPicks, TheArmaturePickTakesEachCoilOnce) {
  struct Case {
    std::vector<std::pair<float, float>> at;  // radius (mm), angle (degrees)
    int steps;
  } cases[] = {
      {{{23.0f, 15.0f}, {23.0f, 20.0f}, {23.0f, 105.0f}}, 8},  // coil A1 twice, coil A4
      {{}, 0},                                                  // nothing picked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at.size());
    screen->messages.clear();
    state().calc.results->motor_sim.flux_tables.count = 0;
    for (const auto& [r, a] : c.at) pick_at(r, a);
    picks->pick(0.0f, 0.0f, model::kKeyEndPicking);
    calc::PmMotorInput input = kPmInput;
    input[7] = -1.0f;
    const int status = simulate("pm_dc.cmm", input, calc::pm_motor_sim);
    EXPECT_TRUE(picks->pending.empty());
    EXPECT_TRUE(screen->said(" Select armature winding"));
    EXPECT_FALSE(screen->said(" No winding found at pointer location"));
    EXPECT_EQ(flux_steps(), c.steps) << ::testing::PrintToString(screen->messages);
    if (c.steps == 0) {
      EXPECT_EQ(status, 1);
      EXPECT_TRUE(screen->said(calc::kNoArmatureSelectedText));
      continue;
    }
    EXPECT_EQ(status, 0);
    // Coils A1 and A4 carry the current: the step current of the six coils.
    EXPECT_FLOAT_EQ(state().calc.results->motor_sim.flux_tables.cur[8], 5.0f);
  }
}

// Without a torque path radius the user picks one: the distance of the point from the origin
// is the radius, written back in mm; a full stop leaves it 0 and the run goes on to find no
// armature winding inside it.
TEST_F(MotorSimPicks, WithoutARadiusTheTorquePathIsPicked) {
  struct Case {
    const char* what;
    bool pm;
    bool picked;
    int status;
    int steps;
  } cases[] = {
      {"PM motor, a point at 28 mm", true, true, 0, 8},
      {"PM motor, the full stop", true, false, 1, 0},
      {"universal motor, a point at 28 mm", false, true, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screen->messages.clear();
    state().calc.results->motor_sim.flux_tables.count = 0;
    state().base.machine->fc_radius = 0.0f;
    if (c.picked)
      pick_at(28.0f, 40.0f);
    else
      picks->pick(0.0f, 0.0f, model::kKeyEndPicking);
    int status = -1;
    if (c.pm) {
      calc::PmMotorInput input = kPmInput;
      input[3] = 0.0f;
      status = simulate("pm_dc.cmm", input, calc::pm_motor_sim);
    } else {
      calc::UniMotorInput input = kUniInput;
      input[8] = 0.0f;
      status = simulate("uni_dc.cmm", input, calc::uni_motor_sim);
    }
    EXPECT_TRUE(picks->pending.empty());
    EXPECT_FALSE(screen->said(calc::kPickRefusedRadius));
    EXPECT_EQ(status, c.status) << ::testing::PrintToString(screen->messages);
    EXPECT_EQ(flux_steps(), c.steps) << ::testing::PrintToString(screen->messages);
    if (c.picked) {
      EXPECT_NEAR(state().base.machine->fc_radius, 0.028f, 1e-6f);
    } else {
      EXPECT_TRUE(screen->said(calc::kNoArmatureInsideText));
    }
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

// The runs over the positions keep the flux linkages and the phase angles of the first
// kMaxPosWindings windings only: an armature of more coils would give a brush voltage, kE and
// commutation currents of some of its coils. Such a current file is refused before any field
// step.
TEST_F(MotorSimReaders, TheCommutatorRunRefusesMoreArmatureCoilsThanTheRunsObserve) {
  const int coils = calc::kMaxPosWindings + 1;
  std::string keys;
  for (int i = 0; i < coils; ++i) keys += std::to_string(1 + i % 6) + "\\n";
  const std::string script = "local cmm = assert(io.open('many.cmm', 'w'))\ncmm:write(\"" +
                             std::to_string(coils) + "\\n" + keys + "360\\n0\\n0\\n\")\n" +
                             R"(cmm:close()
    m.curr_step = 1  m.current = 2.5  m.brush_angl = 0  m.skew_angle = 0  m.fc_radius = 29
    m.cmmfilename = 'many.cmm'  m.nu_move_steps = 12  m.range_phi = 360  m.phi_start = 0
    st_cm = run_models('com-motor_sim')
  )";
  ASSERT_EQ(run(script), "") << log();
  EXPECT_EQ(eval("st_cm"), "-1") << log();
  EXPECT_NE(log().find(quelm::trimmed(calc::kCmTooManyCoilsText)), std::string::npos) << log();
  EXPECT_EQ(flux_steps(), 0);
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
