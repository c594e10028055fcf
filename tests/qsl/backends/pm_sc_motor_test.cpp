// The transient short circuit of a PM motor: the sustained current and torque of a machine
// with equal inductances against the closed forms, the result sections against the gfortran
// reference, the parameter edges (speed 0, short and long simulated times, no-load start),
// the refusals, the questions of an interactive run and a failed field run.
#include "qsl/backends/pm_sc_motor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_dirs.h"
#include "io/files/model_file_state.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/cad_param_table.h"
#include "numbered_windings.h"
#include "support/test_support.h"

namespace quelm::qsl {
namespace pm_sc_motor_test {
namespace {

// The result files offered, the questions asked (answered No) and the messages.
class Sink : public MessageSink {
 public:
  void write_mess(std::string_view text) override { messages.emplace_back(text); }
  void write_mess_at(int, int, int, std::string_view) override {}
  void write_protocol_line(std::string_view) override {}
  void ask_output_file(std::string& path, std::string_view, int& status) override {
    offered.push_back(path);
    status = 0;
  }
  void choice_dialog(std::string_view question, int, int& answer) override {
    questions.emplace_back(question);
    answer = kAnswerNo;
  }
  std::vector<std::string> offered, questions, messages;
};

// The machine of the reference (tests/fixtures/fast/short_circuit.f90).
model::TplPar reference_par() {
  model::TplPar p{};
  p[0] = 0.5f;     // R
  p[1] = 2e-6f;    // Ld per mm
  p[2] = 3e-6f;    // Lq per mm
  p[3] = 1e-5f;    // end winding
  p[6] = 100.0f;   // mm
  p[5] = 1e-3f;    // psi per mm (RMS)
  p[7] = 10.0f;    // A RMS
  p[8] = -30.0f;   // degrees
  p[9] = 1500.0f;  // 1/min
  p[10] = 2.0f;
  p[11] = 3.0f;
  p[12] = 2.0f;    // from the load current
  p[13] = 0.15f;   // s
  p[15] = 1.0f;
  return p;
}

class PmScMotor : public ::testing::Test {
 protected:
  void SetUp() override {
    auto s = std::make_unique<Sink>();
    sink = s.get();
    state().base.messages = std::move(s);
    std::string in, out = dir.path().string() + "/";
    io::file_dirs(io::kDirsStore, io::kKindResult, in, out);
    state().io.model_file->model_name = "motor";
    control().batch_mode = 1;
  }
  static void add_windings(int n) { test::add_numbered_windings(n); }
  void run(model::TplPar& par) {
    group = entry = 0;
    status = -1;
    message = std::string(60, ' ');
    pm_sc_motor(group, entry, par, "ABCDE", status, message, 60);
  }
  // The result file from its first frame line on.
  std::string sections() const {
    if (sink->offered.empty()) return "";
    const std::string all = quelm::test::read_file(sink->offered.back());
    const std::size_t at = all.find("[" + std::string(56, '*') + "\nTransient short circuit");
    return at == std::string::npos ? "" : all.substr(at);
  }

  quelm::test::ScratchDir dir;
  Sink* sink = nullptr;
  int group = 0, entry = 0, status = -1;
  std::string message;
};

// A machine with Ld = Lq = L shorted from no load: after the transient the current is
// omega psi / sqrt(R^2 + omega^2 L^2) and the torque 1.5 p R I^2 / omega.
TEST(ShortCircuitSimulation, SustainedCurrentAndTorqueOfEqualInductances) {
  struct Case {
    double r, l, psi, f, p;
  };
  const Case cases[] = {{0.5, 1e-3, 0.1, 50.0, 2.0}, {0.2, 4e-4, 0.05, 25.0, 4.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    ShortCircuitMachine m;
    m.resistance = c.r;
    m.ld = m.lq = c.l;
    m.psi = c.psi;
    m.pole_pairs = c.p;
    m.omega = 2.0 * M_PI * c.f * c.p;
    m.period = 1.0 / c.f;
    m.simul_time = 0.3;
    const ShortCircuitSeries s = simulate_short_circuit(m);
    const double w = m.omega;
    const double i_inf = w * c.psi / std::sqrt(c.r * c.r + w * w * c.l * c.l);
    EXPECT_NEAR(s.ikd_eff, i_inf / std::sqrt(2.0), 0.01 * i_inf / std::sqrt(2.0));
    const double t_inf = 1.5 * c.p * c.r * i_inf * i_inf / w;
    EXPECT_NEAR(s.tkd, t_inf, 0.01 * t_inf);
    // The peak current of the transient exceeds the sustained one.
    EXPECT_GT(s.iks, i_inf);
    EXPECT_LE(s.t.size(), 10000u);
  }
}

// Simulated time, store interval and start: at least 0.01 s, at most 10000 points, a start
// from no load with zero current.
TEST(ShortCircuitSimulation, TimesPointsAndStart) {
  ShortCircuitMachine m;
  m.resistance = 0.0;
  m.ld = m.lq = 1e-3;
  m.psi = 0.1;
  m.omega = 2.0 * M_PI * 100.0;
  m.period = 0.02;
  m.simul_time = 0.001;
  ShortCircuitSeries s = simulate_short_circuit(m);
  EXPECT_NEAR(s.t.back(), 0.01, s.dt * s.store_every);
  EXPECT_NEAR(std::fabs(s.ia.front()), 0.0, 1.0);
  m.simul_time = 5.0;
  m.resistance = 0.5;
  s = simulate_short_circuit(m);
  EXPECT_LE(s.t.size(), 10000u);
  EXPECT_GT(s.t.size(), 9000u);
  EXPECT_NEAR(s.t.back(), 5.0, s.dt * s.store_every);
}

TEST(ShortCircuitSimulation, APeakOfEitherSignIsFound) {
  ShortCircuitSeries s;
  s.t = {0, 1, 2, 3};
  s.ia = {1, -5, 2, -5};
  s.ib = {0, 4, 0, 3};
  s.ic = {0, 1, 0, 2};
  EXPECT_EQ(peak_current_point(s), 3u);
  s.ia = {1, 6, 2, -5};
  EXPECT_EQ(peak_current_point(s), 1u);
}

TEST_F(PmScMotor, TheResultSectionsAreThoseOfTheReference) {
  add_windings(3);
  // An iron length in the machine record: the torque in Nm.
  state().base.machine->arm_length = 100.0f;
  model::TplPar par = reference_par();
  run(par);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(trimmed(message), "");
  EXPECT_EQ(group, 16);
  EXPECT_EQ(entry, 10);
  const std::string want = quelm::test::read_file(quelm::test::fixture("fast/short_circuit.txt"));
  EXPECT_EQ(quelm::test::file_difference(sections(), want), "");
  // A batch run asks nothing and runs no field calculation; the values are the macro's.
  EXPECT_TRUE(sink->questions.empty());
  const model::CadParamTable& t = *state().model.cad_params;
  EXPECT_EQ(t.value[9][model::CadParamTable::cell(16, 10)], 1500.0f);
  // The peak currents are the fixed currents of the windings.
  const model::WbTable& wb = model::db().wb_table;
  EXPECT_NEAR(wb.cur_re[1] + wb.cur_re[2] + wb.cur_re[3], 0.0f, 0.05f);
  EXPECT_NEAR(std::fabs(wb.cur_re[2]), 88.26f, 0.01f);
}

TEST_F(PmScMotor, SpeedZeroRunsAt3000) {
  add_windings(3);
  model::TplPar par = reference_par();
  par[9] = 0.0f;
  par[13] = 0.01f;
  run(par);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(par[9], 3000.0f);
  EXPECT_NE(sections().find("\n  3000.000\t"), std::string::npos);
  // The machine record's iron length of 1: the torque per mm.
  EXPECT_NE(sections().find("\t      Nm/mm\t"), std::string::npos);
}

// A linear machine at rest runs at 1 m/s and 1 Hz, whatever its movement period: with a period of
// 1 s no stored instant lies after the 3 s that the sustained values wait for in a 0.1 s run.
TEST_F(PmScMotor, SpeedZeroOfALinearMachineRunsAtOneHertz) {
  add_windings(3);
  control().coord_system = kCoordCartesian;
  state().base.machine->move_period = 20.0f;  // mm: 1 m/s would be 50 Hz
  model::TplPar par = reference_par();
  par[9] = 0.0f;
  par[13] = 0.1f;
  run(par);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(par[9], 1.0f);
  EXPECT_NE(sections().find("\n     1.000\t     0.000\t     0.000\t"), std::string::npos)
      << sections().substr(0, 600);
  EXPECT_NE(sections().find("\n        m/s\t"), std::string::npos);
}

TEST_F(PmScMotor, RefusalsSayWhy) {
  struct Case {
    const char* what;
    int index;
    float value;
  };
  const Case cases[] = {
      {"no d inductance", 1, 0.0f},
      {"no q inductance", 2, -1e-3f},
      {"no pole pairs", 10, 0.4f},
  };
  add_windings(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sink->offered.clear();
    model::TplPar par = reference_par();
    par[3] = 0.0f;
    par[static_cast<std::size_t>(c.index)] = c.value;
    run(par);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(trimmed(message), c.index == 10 ? " Number of pole pairs not defined"
                                              : " Ld or Lq not defined (below 1e-10 H)");
    // Nothing is written.
    EXPECT_TRUE(sink->offered.empty());
  }
}

TEST_F(PmScMotor, AModelWithoutWindingsGetsTheResultLineOnly) {
  model::TplPar par = reference_par();
  par[13] = 0.01f;
  run(par);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(trimmed(message), " windings not defined");
  EXPECT_NE(sections().find("  1500.000\t"), std::string::npos);
  EXPECT_EQ(sections().find("Time, ia"), std::string::npos);
}

// After an identification of several current angles the inductances and the flux come from
// its table (per mm of iron), whatever par holds: the sustained values are those of the
// table's equal inductances; with one angle step par's values hold.
TEST_F(PmScMotor, TheIdentificationTableOfSeveralAnglesGivesTheInductances) {
  add_windings(3);
  calc::IdentGrid& g = *state().calc.ident_grid;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.n_cur = 2;
  g.currents[0] = 1.0f;
  g.currents[1] = 1000.0f;
  g.angles[0] = 90.0f;
  g.angles[1] = -90.0f;
  for (int k = 0; k < 2; ++k) {
    g.magnet_flux[static_cast<std::size_t>(k)] = 1e-3f * 1.4142135f;
    for (int j = 0; j < 2; ++j) {
      g.ld[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] = 1e-5f;
      g.lq[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] = 1e-5f;
    }
  }
  auto sustained = [&](int n_beta) {
    mc.n_beta = n_beta;
    sink->offered.clear();
    model::TplPar par = reference_par();
    par[1] = 4e-5f;  // not the table's
    par[2] = 5e-6f;
    par[3] = 0.0f;
    par[5] = 3e-3f;
    par[12] = 1.0f;
    par[13] = 0.3f;
    run(par);
    EXPECT_EQ(status, 0);
    double speed = 0, ikd = 0;
    const std::string text = sections();
    const std::size_t at = text.find("\n  1500.000\t");
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) std::sscanf(text.c_str() + at, "%lf %lf", &speed, &ikd);
    return ikd;
  };
  const double w = 2.0 * M_PI * 25.0 * 2.0, r = 0.5, l = 1e-3, psi = 1e-3 * 1.4142135 * 100.0;
  const double i_eff = w * psi / std::sqrt(r * r + w * w * l * l) / std::sqrt(2.0);
  EXPECT_NEAR(sustained(2), i_eff, 0.01 * i_eff);
  EXPECT_GT(std::fabs(sustained(1) - i_eff), 0.1 * i_eff);
}

TEST_F(PmScMotor, AnInteractiveRunAsksForTheHardcopyAndTheFieldRun) {
  add_windings(3);
  control().batch_mode = 0;
  model::TplPar par = reference_par();
  par[13] = 0.01f;
  run(par);
  EXPECT_EQ(status, 0);
  const std::vector<std::string> want = {" Hardcopy of picture ? ( No/Yes )",
                                         " FE-Simulation ? ( No/Yes )"};
  EXPECT_EQ(sink->questions, want);
}

// The field run on a model without a mesh fails: the lumped results stay, the status is 0 and
// the message tells.
TEST_F(PmScMotor, AFailedFieldRunIsAWarning) {
  add_windings(3);
  model::TplPar par = reference_par();
  par[13] = 0.01f;
  par[17] = 1.0f;
  run(par);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(trimmed(message).rfind(" Field run at the peak currents failed:", 0), 0u) << message;
  ASSERT_FALSE(sink->offered.empty());
  const std::string first = quelm::test::read_file(sink->offered.front());
  EXPECT_NE(first.find(" Peak winding currents "), std::string::npos);
}

}  // namespace
}  // namespace pm_sc_motor_test
}  // namespace quelm::qsl
