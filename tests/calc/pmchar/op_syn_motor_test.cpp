// The PM operating point at given voltage, torque and speed ("cal_i_beta"): its result lines
// against the gfortran reference (tests/fixtures/pmchar/op_syn_motor.f90), the phasor model of
// a machine with Ld = Lq and no resistance against its closed form, the refused inputs, the
// result file opened and closed by the call, the identification grid in place of the mask's
// values (a grid with a zero inductance left stored but passed over), and the 2 x 2 solver.
#include "calc/pmchar/op_syn_motor.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "calc/pmchar/solve_2x2.h"
#include "grf/view_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/cad_param_table.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace op_syn_motor_test {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The messages of the message line.
class OpSynMessages : public MessageSink {
 public:
  void write_mess(std::string_view text) override { said.emplace_back(text); }
  void write_mess_at(int, int, int, std::string_view text) override { row24 = std::string(text); }
  std::vector<std::string> said;
  std::string row24;
};

// A machine of 2 pole pairs at 3000 1/min: omega = 628.3 1/s, psi lm = 0.1 Vs (Up = 62.8 V),
// L lm = 1 mH (X = 0.628 Ohm).
struct Machine {
  float u = 100.0f, current = 40.0f, torque = 20.0f;
  float ld = 1e-5f, lq = 1e-5f, psi = 1e-3f, ra = 0.0f;
  float length = 100.0f, speed = 3000.0f, pole_pairs = 2.0f, turns = 1.0f, exc = 0.0f;

  model::TplPar par() const {
    model::TplPar p{};
    const float v[] = {u,   current, 15.0f, ra,     ld,    lq,         torque, 0.0f,
                       0.0f, psi,    length, speed, pole_pairs, turns, exc};
    for (std::size_t i = 0; i < std::size(v); ++i) p[i] = v[i];
    return p;
  }
};

class OpSynMotor : public ::testing::Test {
 protected:
  void SetUp() override {
    auto sink = std::make_unique<OpSynMessages>();
    messages = sink.get();
    state().base.messages = std::move(sink);
    std::string in, out = dir.path().string();
    io::file_dirs(io::kDirsStore, io::kKindResult, in, out);
    state().io.model_file->model_name = "motor";
    grf::view().graphics_on = 0;
  }

  // Runs the macro; the status.
  int run(const Machine& m) {
    model::TplPar par = m.par();
    gpar = {};
    ipar = {};
    int ierr = -5;
    message.clear();
    op_syn_motor(par, gpar, ipar, ierr, message);
    return ierr;
  }
  // A result file open before the call, its unit the result unit.
  void open_result_file() {
    name = dir.file("before.BCH");
    int unit = 0;
    io::file_open(name, io::kFormText, io::kModeNew, unit);
    state().io.file_units->result_unit = unit;
  }
  std::string close_result_file() {
    io::file_close_keep(state().io.file_units->result_unit);
    return quelm::test::read_file(name);
  }
  // The value of a result line.
  static double line_value(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    if (at == std::string::npos) return std::nan("");
    return std::strtod(text.c_str() + at + label.size() + 2, nullptr);
  }

  // A grid of 3 currents and 4 angles holding the same Ld = Lq and magnet flux (peak)
  // everywhere.
  static void uniform_grid(float l, float psi_peak) {
    MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.n_cur = 3;
    mc.n_beta = 4;
    IdentGrid& g = *state().calc.ident_grid;
    for (std::size_t k = 0; k < 3; ++k) {
      g.currents[k] = 20.0f * static_cast<float>(k + 1);
      g.magnet_flux[k] = psi_peak;
      for (std::size_t j = 0; j < 4; ++j) g.ld[k][j] = g.lq[k][j] = l;
    }
    for (std::size_t j = 0; j < 4; ++j) g.angles[j] = 90.0f - 30.0f * static_cast<float>(j);
  }

  quelm::test::ScratchDir dir;
  OpSynMessages* messages = nullptr;
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  std::string message;
  std::string name;
};

TEST_F(OpSynMotor, TheResultLinesAreThoseOfTheReference) {
  open_result_file();
  const int unit = state().io.file_units->result_unit;
  OpSynResults r;
  r = {230.5, 12.25, 25.5, 8000.0, 1500.25, 0.8, 3000.0, -12.5, 0.0, 50.5, 120.25, 93.75};
  write_op_syn_results(unit, r);
  r = {400.0, 20.0, 30.0, 8000.5, 2000.0, 0.5, 1500.0, 10.25, 2.5, 0.0, 0.0, 99.5};
  write_op_syn_results(unit, r);
  r = {380.0, 45.5, -40.0, -20000.0, -3000.0, -0.9, 6000.0, 170.0, 0.0, 100.0, 300.0, 80.125};
  write_op_syn_results(unit, r);
  EXPECT_EQ(quelm::test::file_difference(
                close_result_file(),
                quelm::test::read_file(quelm::test::fixture("pmchar/op_syn_motor.txt"))),
            "");
}

TEST_F(OpSynMotor, TheSummaryLineOfTheScreen) {
  OpSynResults r;
  r.voltage = 230.46;
  r.current = 12.26;
  r.reactive = -1500.26;
  r.cos_phi = 0.8123;
  r.torque = 25.5;
  EXPECT_EQ(op_syn_summary(r),
            "Voltage:  230.5 Current    12.3    Q-pow: -1500.3 cosphi: 0.812 Torque:     25.5");
}

// Ld = Lq and Ra = 0: Iq = T0 / (m p psi lm), Id = (sqrt(U^2 - (X Iq)^2) - Up) / X, and the
// power is the mechanical power T 2 pi n / 60; a motor above and below Up, and a generator.
TEST_F(OpSynMotor, AMachineWithoutSaliencyMeetsTheClosedForm) {
  struct Case {
    float u, torque;
  };
  const Case cases[] = {{100.0f, 20.0f}, {60.0f, 20.0f}, {60.0f, -20.0f}, {230.0f, 50.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.u << " V, " << c.torque << " Nm");
    Machine m;
    m.u = c.u;
    m.torque = c.torque;
    const OpSynInput in = op_syn_input(m.par());
    const double omega = kPi * m.pole_pairs * m.speed / 30.0;
    const double psi = static_cast<double>(m.psi) * m.length;
    const double x = omega * static_cast<double>(m.ld) * m.length;
    const double up = omega * psi;
    const double iq = c.torque / (3.0 * m.pole_pairs * psi);
    const double id = (std::sqrt(double{c.u} * c.u - x * iq * x * iq) - up) / x;
    const OpSynPoint pt = op_syn_iterate(in, {});
    ASSERT_FALSE(pt.singular);
    EXPECT_NEAR(pt.iq, iq, 0.005 * std::fabs(iq));
    EXPECT_NEAR(pt.id, id, 0.005 * std::hypot(id, iq));
    const OpSynResults r = op_syn_results(in, pt, 0.0);
    EXPECT_NEAR(r.torque, c.torque, 0.005 * std::fabs(c.torque));
    EXPECT_NEAR(r.power, r.torque * 2.0 * kPi * m.speed / 60.0, 0.005 * std::fabs(r.power));
    EXPECT_NEAR(r.voltage, c.u, 0.005 * c.u);
  }
}

// A salient machine with resistance (Ld < Lq), motor and generator: the torque and the
// terminal voltage are reached; the angle parameter changes nothing.
TEST_F(OpSynMotor, ASalientMachineReachesTorqueAndVoltage) {
  for (const float torque : {15.0f, 35.0f, -25.0f}) {
    SCOPED_TRACE(torque);
    Machine m;
    m.ld = 0.6e-5f;
    m.lq = 1.5e-5f;
    m.ra = 0.05f;
    m.u = 90.0f;
    m.torque = torque;
    model::TplPar par = m.par();
    const OpSynPoint pt = op_syn_iterate(op_syn_input(par), {});
    ASSERT_FALSE(pt.singular);
    const OpSynResults r = op_syn_results(op_syn_input(par), pt, 0.0);
    EXPECT_NEAR(r.torque, torque, 0.001 * std::fabs(torque));
    EXPECT_NEAR(r.voltage, m.u, 0.001 * m.u);
    par[2] = -40.0f;
    const OpSynPoint other = op_syn_iterate(op_syn_input(par), {});
    EXPECT_EQ(other.id, pt.id);
    EXPECT_EQ(other.iq, pt.iq);
  }
}

// The whole macro on the same machine: the file's lines, the history record, the screen line
// and the values the machine keeps.
TEST_F(OpSynMotor, TheMacroWritesItsBlockAndRecordsTheCall) {
  open_result_file();
  Machine m;
  ASSERT_EQ(run(m), 0) << message;
  EXPECT_EQ(ipar[0], 1);
  EXPECT_EQ(control().model_part_idx, kOpSynSlot);
  EXPECT_EQ(state().base.machine->speed, 3000.0f);
  EXPECT_EQ(state().base.machine->arm_length, 100.0f);
  EXPECT_EQ(messages->row24.substr(0, 8), "Voltage:");
  const std::string text = close_result_file();
  EXPECT_NE(text.find("** Characteristics of Permanent-Magnet-Motors **"), std::string::npos);
  EXPECT_NEAR(line_value(text, "Torque       [Nm]:"), 20.0, 0.1);
  EXPECT_NEAR(line_value(text, "Power         [W]:"), 20.0 * 2.0 * kPi * 3000.0 / 60.0, 0.005 * 6283.2);
  EXPECT_NEAR(line_value(text, "Voltage (RMS) [V]:"), 100.0, 0.5);
  EXPECT_EQ(text.find("exc. current"), std::string::npos);
  EXPECT_EQ(text.find("[kW]"), std::string::npos);
  // Above 8000 W the powers are in kW; an excitation current is shown.
  open_result_file();
  m.torque = 30.0f;
  m.exc = 4.0f;
  ASSERT_EQ(run(m), 0) << message;
  const std::string kilo = close_result_file();
  EXPECT_NEAR(line_value(kilo, "Power        [kW]:"), 30.0 * 2.0 * kPi * 3000.0 / 60000.0, 0.05);
  EXPECT_NEAR(line_value(kilo, "exc. current  [A]:"), 4.0, 1e-6);
}

TEST_F(OpSynMotor, RefusedInputsSayWhy) {
  struct Case {
    float u, current, torque, speed, pole_pairs;
    const char* message;
  };
  const Case cases[] = {
      {0.0f, 40.0f, 20.0f, 3000.0f, 2.0f, " current or voltage zero"},
      {-100.0f, 40.0f, 20.0f, 3000.0f, 2.0f, " current or voltage zero"},
      {100.0f, 0.0f, 20.0f, 3000.0f, 2.0f, " current or voltage zero"},
      {100.0f, 40.0f, 20.0f, 0.0f, 2.0f, " speed or pole pairs zero"},
      {100.0f, 40.0f, 20.0f, 3000.0f, 0.0f, " speed or pole pairs zero"},
      {100.0f, 40.0f, 0.0f, 3000.0f, 2.0f, " No solution for the operating conditions"},
      // Far more torque than the voltage allows.
      {10.0f, 40.0f, 500.0f, 3000.0f, 2.0f, " No solution for the operating conditions"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    open_result_file();
    Machine m;
    m.u = c.u;
    m.current = c.current;
    m.torque = c.torque;
    m.speed = c.speed;
    m.pole_pairs = c.pole_pairs;
    messages->said.clear();
    EXPECT_EQ(run(m), 1);
    EXPECT_EQ(message.size(), 80u);
    EXPECT_EQ(message.substr(0, std::string(c.message).size()), c.message);
    ASSERT_EQ(messages->said.size(), 1u);
    EXPECT_EQ(" " + messages->said[0], c.message);
    EXPECT_EQ(close_result_file().find("Characteristics"), std::string::npos);
  }
  // A batch run says nothing on the message line.
  control().batch_mode = 1;
  messages->said.clear();
  Machine m;
  m.torque = 0.0f;
  EXPECT_EQ(run(m), 1);
  EXPECT_TRUE(messages->said.empty());
}

// Without an open result file the call opens one and closes it on every way out; a file open
// before stays open.
TEST_F(OpSynMotor, TheCallClosesOnlyTheFileItOpened) {
  Machine m;
  ASSERT_EQ(run(m), 0) << message;
  EXPECT_EQ(state().io.file_units->result_unit, 0);
  const std::string own = quelm::test::read_file(dir.file("motor_001.BCH"));
  EXPECT_NE(own.find("calc. i,beta for U,T,n, ld, lq, psim"), std::string::npos);
  EXPECT_NE(own.find("Torque       [Nm]:"), std::string::npos);
  m.torque = 0.0f;
  EXPECT_EQ(run(m), 1);
  EXPECT_EQ(state().io.file_units->result_unit, 0);
  open_result_file();
  const int before = state().io.file_units->result_unit;
  m.torque = 20.0f;
  ASSERT_EQ(run(m), 0);
  EXPECT_EQ(state().io.file_units->result_unit, before);
  EXPECT_NE(close_result_file().find("Torque       [Nm]:"), std::string::npos);
}

// With a grid of two angles or more the model comes from the grid (the mask's Ld, Lq and flux
// are twice those of the grid here); with ldlq_fixed_flag set, or a zero entry in the grid,
// from the mask. The zero entry leaves the stored grid and its counts as they are.
TEST_F(OpSynMotor, TheGridTakesThePlaceOfTheMaskValues) {
  Machine grid_machine;
  const OpSynPoint want = op_syn_iterate(op_syn_input(grid_machine.par()), {});
  Machine mask = grid_machine;
  mask.ld = mask.lq = 2.0f * grid_machine.ld;
  mask.psi = 2.0f * grid_machine.psi;
  const OpSynPoint masked = op_syn_iterate(op_syn_input(mask.par()), {});
  control().batch_mode = 1;
  struct Case {
    int fixed;
    bool zero_entry;
    double iq;
  };
  const Case cases[] = {{0, false, want.iq}, {1, false, masked.iq}, {0, true, masked.iq}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fixed " << c.fixed << ", zero entry " << c.zero_entry);
    uniform_grid(grid_machine.ld, static_cast<float>(grid_machine.psi * std::sqrt(2.0)));
    if (c.zero_entry) state().calc.ident_grid->lq[2][3] = 0.0f;
    state().calc.multi_ctrl->ldlq_fixed_flag = c.fixed;
    open_result_file();
    ASSERT_EQ(run(mask), 0) << message;
    const std::string text = close_result_file();
    const double i = line_value(text, "Current (RMS) [A]:");
    const double beta = line_value(text, "Beta      [Degr] :") * kPi / 180.0;
    EXPECT_NEAR(i * std::cos(beta), c.iq, 0.005 * std::fabs(c.iq));
    EXPECT_EQ(state().calc.multi_ctrl->n_cur, 3);
    EXPECT_EQ(state().calc.multi_ctrl->n_beta, 4);
  }
  EXPECT_EQ(state().calc.ident_grid->lq[2][3], 0.0f);
}

// The iron losses are those of the last PM simulation's second load case when it computed
// more than one, else of its first; the efficiency takes the motor or the generator form.
TEST_F(OpSynMotor, TheLossesOfTheLastSimulationAndTheEfficiency) {
  CalcResultValues& v = *state().calc.result_values;
  v.fe_losses_stator = {10.0f, 20.0f, 40.0f};
  v.fe_losses_rotor = {1.0f, 2.0f, 4.0f};
  v.losses_magnet = {0.5f, 0.25f, 0.125f};
  struct Case {
    int cases;
    float torque;
    double fe;
  };
  const Case cases[] = {{1, 20.0f, 11.5}, {2, 20.0f, 22.25}, {3, -20.0f, 22.25}, {0, 20.0f, 11.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cases << " cases, " << c.torque << " Nm");
    v.load_case_index = c.cases;
    Machine m;
    m.ra = 0.1f;
    m.torque = c.torque;
    open_result_file();
    ASSERT_EQ(run(m), 0) << message;
    const std::string text = close_result_file();
    EXPECT_NEAR(line_value(text, "Fe-Losses     [W]:"), c.fe, 0.005);
    const double cu = line_value(text, "Cu-Losses     [W]:");
    const double mech = std::fabs(line_value(text, "Torque       [Nm]:")) * kPi * m.speed / 30.0;
    const double eta = c.torque > 0 ? 100.0 * mech / (mech + c.fe + cu)
                                    : 100.0 * (mech - c.fe - cu) / mech;
    EXPECT_NEAR(line_value(text, "Efficiency    [%]:"), eta, 0.05);
  }
}

TEST(Solve2x2, EliminatesWithoutPivotingAndRefusesAZeroPivot) {
  struct Case {
    std::array<double, 4> a;  // column by column
    std::array<double, 2> b;
    bool solved;
    std::array<double, 2> x;
  };
  const Case cases[] = {
      {{2.0, 1.0, 1.0, 3.0}, {5.0, 10.0}, true, {1.0, 3.0}},
      {{4.0, -2.0, 1.0, 1.0}, {6.0, 0.0}, true, {1.0, 2.0}},
      {{1.0, 1.0, 0.0, 1.0}, {1.0, 2.0}, false, {7.0, 7.0}},  // a12 = 0
      {{1.0, 1.0, 1.0, 0.0}, {1.0, 2.0}, false, {7.0, 7.0}},  // a22 = 0
      {{1.0, 2.0, 2.0, 4.0}, {1.0, 2.0}, false, {7.0, 7.0}},  // singular
  };
  for (const Case& c : cases) {
    std::array<double, 2> x{7.0, 7.0};
    EXPECT_EQ(solve_2x2(c.a, c.b, x), c.solved);
    EXPECT_NEAR(x[0], c.x[0], 1e-12);
    EXPECT_NEAR(x[1], c.x[1], 1e-12);
  }
}

}  // namespace
}  // namespace op_syn_motor_test
}  // namespace quelm::calc
