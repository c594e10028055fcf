// The characteristics of the PM synchronous machine over speed: the field-weakening physics of
// a machine of constant parameters against the closed form, every point of an interior-magnet
// machine's identification grid at the largest torque the limits allow and its corner where
// the voltage reaches its limit, the mask rules (speed range, curves, power limit), the
// reluctance start, the messages that end a run or warn, the grid with gaps and the result
// file closed on every way out.
#include "calc/pmchar/pm_syn_motor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/dialogs.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/multi/ldlq_interp.h"
#include "model/runs/multi_ctrl.h"
#include "grf/grf_fixture.h"
#include "grf/svg_run_window.h"
#include "grf/grf_primitives.h"
#include "grf/plot_settings.h"
#include "grf/scratch_segment.h"
#include "grf/view_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace pm_syn_motor_test {
namespace {

namespace fs = std::filesystem;

// A rotating machine of constant parameters: Ld = Lq = 5 mH, psi = 0.2 Vs (RMS), R, Le, Lex
// 0, 2 pole pairs, 3 phases, 230 V, 10 A, the angle optimised, 0 .. 7000 1/min.
struct Machine {
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  Machine() {
    par[0] = 230.0f;     // voltage limit
    par[1] = 10.0f;      // current
    par[2] = 0.0f;       // angle: optimised
    par[4] = 5e-5f;      // Ld [H/mm]
    par[5] = 5e-5f;      // Lq [H/mm]
    par[9] = 0.002f;     // magnet flux [Vs/mm]
    par[10] = 100.0f;    // length [mm]
    par[12] = 2.0f;      // pole pairs
    par[14] = 1.0f;      // relative turns
    par[15] = 3.0f;      // phases
    gpar[0] = 0.0f;
    gpar[1] = 7000.0f;
    gpar[2] = 1.0f;
    gpar[3] = 10.0f;
  }
};

class PmSynMotor : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string in, out = dir.path().string() + "/";
    io::file_dirs(io::kDirsStore, io::kKindResult, in, out);
    state().io.model_file->model_name = "pmsyn";
    state().calc.multi_ctrl->ldlq_fixed_flag = 1;
    state().calc.multi_ctrl->num_windings = 3;
  }
  PmCharCurves run(Machine& m, PmSynMacro macro = PmSynMacro::Rotating) {
    PmCharCurves c;
    int ierr = 0;
    pm_syn_motor(m.par, m.gpar, m.ipar, ierr, macro, c);
    return c;
  }
  // The result file the run wrote (the one with the extension).
  std::string result_file(const std::string& ext) const {
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().extension() == "." + ext) return quelm::test::read_file(e.path().string());
    return "";
  }
  static bool said(const PmCharCurves& c, std::string_view text) {
    for (const std::string& m : c.messages)
      if (m == text) return true;
    return false;
  }
  quelm::test::ScratchDir dir;
};

// The rows of the table headed by `heading` (tab-separated numbers up to the first blank
// line).
std::vector<std::vector<double>> table_rows(const std::string& text, const std::string& heading) {
  std::vector<std::vector<double>> rows;
  std::istringstream in(text);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!inside) {
      inside = line.find(heading) != std::string::npos;
      continue;
    }
    if (line.find_first_not_of(' ') == std::string::npos) break;
    std::vector<double> row;
    std::istringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, '\t'))
      if (cell.find_first_not_of(' ') != std::string::npos) row.push_back(std::stod(cell));
    rows.push_back(row);
  }
  return rows;
}

TEST_F(PmSynMotor, ConstantParametersFollowTheClosedFormOfFieldWeakening) {
  Machine m;
  const PmCharCurves c = run(m);
  ASSERT_EQ(c.curves, 1);
  const double u = 230.0, i = 10.0, psi = 0.2, l = 0.005, p = 2.0, ph = 3.0;
  const double nb = 60.0 * u / (2.0 * M_PI * p * std::sqrt(psi * psi + l * l * i * i));
  // Every voltage of the curve within the limit.
  for (int k = 1; k <= c.points[0]; ++k) {
    const std::size_t at = PmCharCurves::at(1, k);
    EXPECT_LE(std::hypot(c.ud[at], c.uq[at]), 1.001 * u) << "point " << k;
  }
  const std::string text = result_file("BCH");
  const auto rows = table_rows(text, "Speed [1/min]");
  ASSERT_GT(rows.size(), 30u);
  int above = 0, below = 0;
  for (const auto& r : rows) {
    ASSERT_EQ(r.size(), 5u);
    const double n = r[0];
    if (n < 1.0) continue;
    EXPECT_NEAR(std::fmod(n, 200.0), 0.0, 1e-3);
    double torque = ph * p * psi * i;
    if (n > nb) {
      const double w = M_PI * p * n / 30.0;
      const double id = ((u / w) * (u / w) - psi * psi - l * l * i * i) / (2.0 * psi * l);
      torque = ph * p * psi * std::sqrt(i * i - id * id);
      ++above;
    } else {
      ++below;
    }
    EXPECT_NEAR(r[3], torque, 0.02 * torque) << "speed " << n;
  }
  EXPECT_GT(above, 5);
  EXPECT_GT(below, 5);
  const auto voltage_rows = table_rows(text, "Speed[1/min]\t Beta");
  EXPECT_EQ(voltage_rows.size(), rows.size());
  for (const auto& r : voltage_rows) EXPECT_LE(r[3], 1.001 * u) << "speed " << r[0];
  // The file of the run is closed again and its unit free.
  EXPECT_EQ(state().io.file_units->result_unit, 0);
  EXPECT_FALSE(result_file("ntib").empty());
}

// The interior-magnet machine of examples/ipm_motor.qsl by its identification grid (Ld, Lq at
// 0, 7.07 and 14.14 A RMS and 0, -30, -60, -90 degrees, the magnet flux per current), 115 V,
// 14.14 A RMS, two pole pairs, 100 mm, 0 .. 9000 1/min, the angle optimised.
struct IpmGrid {
  IpmGrid() {
    MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.ldlq_fixed_flag = 0;
    mc.n_cur = 3;
    mc.n_beta = 4;
    IdentGrid& g = *state().calc.ident_grid;
    g.currents = {0.0f, 7.071f, 14.14f};
    g.angles = {0.0f, -30.0f, -60.0f, -90.0f};
    const float ld[3][4] = {{3.725f, 3.720f, 3.712f, 3.710f},
                            {3.672f, 3.683f, 3.701f, 3.706f},
                            {3.555f, 3.604f, 3.678f, 3.699f}};
    const float lq[3][4] = {{8.016f, 7.928f, 7.888f, 7.882f},
                            {7.936f, 7.873f, 7.826f, 7.807f},
                            {7.762f, 7.755f, 7.690f, 7.645f}};
    const float psi[3] = {0.09750f, 0.09798f, 0.09872f};  // V s RMS of the 100 mm machine
    for (std::size_t k = 0; k < 3; ++k) {
      g.magnet_flux[k] = psi[k] * std::sqrt(2.0f) / 100.0f;
      for (std::size_t j = 0; j < 4; ++j) {
        g.ld[k][j] = ld[k][j] * 1e-5f;  // mH of the machine to H/mm
        g.lq[k][j] = lq[k][j] * 1e-5f;
      }
    }
    m.par[0] = 115.0f;
    m.par[1] = 14.14f;
    m.par[4] = 0.3531e-4f;
    m.par[5] = 0.7761e-4f;
    m.par[9] = 0.9872e-3f;
    m.par[12] = 2.0f;
    m.gpar[1] = 9000.0f;
  }
  // Voltage and torque of the grid's machine at current i (RMS), angle g (degrees), speed n.
  static void at(double i, double g, double n, double& u, double& t) {
    float ld = 0, lq = 0, psi = 0;
    interp_ldlq_table(static_cast<float>(i), static_cast<float>(g), ld, lq, psi, 1.0f, 4);
    const double w = M_PI * 2.0 * n / 30.0, l_d = ld * 100.0, l_q = lq * 100.0, p = psi * 100.0;
    const double id = i * std::sin(g * M_PI / 180.0), iq = i * std::cos(g * M_PI / 180.0);
    u = w * std::hypot(l_q * iq, l_d * id + p);
    t = 6.0 * ((l_d - l_q) * id * iq + p * iq);
  }
  // The largest torque at the current limit and speed n within the voltage limit, on a scan of
  // the angle in steps of 0.02 degrees (the torque at lower currents is lower on this grid).
  static double best_torque(double n) {
    double best = 0.0;
    for (int k = 0; k <= 4500; ++k) {
      double u = 0, t = 0;
      at(14.14, -0.02 * k, n, u, t);
      if (u <= 115.0 && t > best) best = t;
    }
    return best;
  }
  Machine m;
};

TEST_F(PmSynMotor, EveryPointHasTheLargestTorqueTheLimitsAllowAndTheCornerIsAPoint) {
  IpmGrid ipm;
  const PmCharCurves c = run(ipm.m);
  ASSERT_EQ(c.curves, 1);
  ASSERT_GT(c.points[0], 20);
  // The corner: the voltage of the largest torque grows with the speed (R = 0) and reaches
  // 115 V there.
  double u1 = 0, t_top = 0;
  double g_top = 0;
  for (int k = 0; k <= 4500; ++k) {
    double u = 0, t = 0;
    IpmGrid::at(14.14, -0.02 * k, 1000.0, u, t);
    if (t > t_top) {
      t_top = t;
      u1 = u;
      g_top = -0.02 * k;
    }
  }
  const double corner = 1000.0 * 115.0 / u1;
  SCOPED_TRACE(testing::Message() << "corner " << corner << " angle " << g_top);
  bool cornered = false;
  for (int k = 1; k <= c.points[0]; ++k) {
    const std::size_t at = PmCharCurves::at(1, k);
    const double n = c.speed[at], t = c.torque[at];
    const double u = std::hypot(c.ud[at], c.uq[at]), i = std::hypot(c.id[at], c.iq[at]);
    SCOPED_TRACE(testing::Message() << "point " << k << " at " << n << " 1/min");
    EXPECT_LE(u, 115.0 * (1.0 + 1e-5));
    EXPECT_LE(i, 14.14 * (1.0 + 1e-5));
    const double best = IpmGrid::best_torque(n);
    EXPECT_GE(t, best * (1.0 - 1e-4));
    EXPECT_LE(t, best * (1.0 + 1e-3));
    if (n < corner * (1.0 - 1e-4)) {
      EXPECT_NEAR(t, t_top, 1e-4 * t_top);
      EXPECT_LT(u, 115.0);
    } else if (n > corner * (1.0 + 1e-4)) {
      EXPECT_NEAR(u, 115.0, 1e-3);
    }
    cornered = cornered || std::fabs(n - corner) < 1e-4 * corner;
  }
  EXPECT_TRUE(cornered);
  // The rows of the result file at their round speeds: the same.
  const std::string text = result_file("BCH");
  const auto torques = table_rows(text, "Speed [1/min]");
  const auto voltages = table_rows(text, "Speed[1/min]\t Beta");
  ASSERT_GT(torques.size(), 40u);
  ASSERT_EQ(voltages.size(), torques.size());
  for (std::size_t k = 1; k < torques.size(); ++k) {
    const double n = torques[k][0];
    SCOPED_TRACE(testing::Message() << "row at " << n << " 1/min");
    const double best = IpmGrid::best_torque(n);
    EXPECT_GE(torques[k][3], best * (1.0 - 2e-4));
    EXPECT_LE(voltages[k][3], 115.0 * (1.0 + 1e-4));
    if (n > corner) {
      EXPECT_NEAR(voltages[k][3], 115.0, 0.05);
    }
  }
}

TEST_F(PmSynMotor, MaskRulesOfSpeedRangeAndCurves) {
  struct Case {
    const char* what;
    float max_speed, curves, power_kw;
    float want_max, want_curves;
    int curves_run;
  };
  const Case cases[] = {
      {"maximum speed 0 takes the machine's", 0.0f, 1.0f, 0.0f, 3000.0f, 1.0f, 1},
      {"17 curves give 16", 7000.0f, 17.0f, 0.0f, 7000.0f, 16.0f, 16},
      {"no curve gives 1", 7000.0f, 0.0f, 0.0f, 7000.0f, 1.0f, 1},
      {"a power limit gives one curve", 7000.0f, 4.0f, 5.0f, 7000.0f, 4.0f, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    state().base.machine->speed = -3000.0f;
    Machine m;
    m.gpar[1] = k.max_speed;
    m.gpar[2] = k.curves;
    m.par[6] = k.power_kw;
    const PmCharCurves c = run(m);
    EXPECT_EQ(m.gpar[1], k.want_max);
    EXPECT_EQ(m.gpar[2], k.want_curves);
    EXPECT_EQ(c.curves, k.curves_run);
    ASSERT_GE(c.points[0], 2);
    EXPECT_FLOAT_EQ(c.speed[PmCharCurves::at(1, c.points[0])], k.want_max);
  }
}

TEST_F(PmSynMotor, PowerLimitHoldsTheInputPowerAboveTheCutOffSpeed) {
  Machine m;
  m.par[6] = 5.0f;     // 5 kW
  m.par[11] = 3000.0f;  // cut-off speed
  const PmCharCurves c = run(m);
  ASSERT_EQ(c.curves, 1);
  // Above the cut-off the mechanical power stays near the limit, never far above it.
  for (int k = 2; k <= c.points[0]; ++k) {
    const std::size_t at = PmCharCurves::at(1, k);
    const double pw = c.torque[at] * M_PI * c.speed[at] / 30.0;
    EXPECT_LE(pw, 5000.0 * 1.05) << "speed " << c.speed[at];
    EXPECT_LE(std::hypot(c.ud[at], c.uq[at]), 1.001 * 230.0) << "speed " << c.speed[at];
  }
}

TEST_F(PmSynMotor, ReluctanceMachineStartsAndStaysAt45Degrees) {
  for (const float power_kw : {0.0f, 3.0f}) {
    SCOPED_TRACE(power_kw);
    Machine m;
    m.par[9] = 0.0f;    // no magnets
    m.par[4] = 1e-4f;   // Ld > Lq
    m.par[5] = 5e-5f;
    m.par[6] = power_kw;
    const PmCharCurves c = run(m);
    ASSERT_EQ(c.curves, 1);
    ASSERT_GE(c.points[0], 6);
    for (int k = 1; k <= c.points[0]; ++k) {
      const std::size_t at = PmCharCurves::at(1, k);
      EXPECT_NEAR(c.angle[at], 45.0, 1e-3) << "point " << k;
      // The voltage limit is met by the current, the reluctance torque stays positive.
      EXPECT_LE(std::hypot(c.ud[at], c.uq[at]), 1.001 * 230.0);
      EXPECT_GE(c.torque[at], 0.0f);
    }
  }
}

TEST_F(PmSynMotor, GeneratorCurvesKeepTheirTorqueNegative) {
  struct Case {
    const char* what;
    float beta, power_kw;
  };
  const Case cases[] = {{"angle 180 optimised", 180.0f, 0.0f},
                        {"angle 150 with a power limit: a generator's limit", 150.0f, 5.0f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Machine m;
    m.par[2] = k.beta;
    m.par[6] = k.power_kw;
    m.par[11] = 3000.0f;
    const PmCharCurves c = run(m);
    ASSERT_EQ(c.curves, 1);
    ASSERT_GE(c.points[0], 6);
    EXPECT_LT(c.torque[PmCharCurves::at(1, 2)], -1.0f);
    for (int i = 1; i <= c.points[0]; ++i) {
      const std::size_t at = PmCharCurves::at(1, i);
      EXPECT_LE(c.torque[at], 0.0f) << "point " << i;
      EXPECT_LE(std::hypot(c.ud[at], c.uq[at]), 1.001 * 230.0) << "point " << i;
      if (k.power_kw > 0.0f) {
        EXPECT_LE(-c.torque[at] * M_PI * c.speed[at] / 30.0, 1.05 * 1000.0 * k.power_kw)
            << "point " << i;
      }
    }
  }
}

TEST_F(PmSynMotor, LinearMachineWorksInMetresPerSecondAndNewtons) {
  Machine m;
  m.par[12] = 120.0f;  // two pole pitches [mm]
  m.gpar[1] = 10.0f;   // m/s
  const PmCharCurves c = run(m, PmSynMacro::Linear);
  ASSERT_EQ(c.curves, 1);
  EXPECT_FLOAT_EQ(c.speed[PmCharCurves::at(1, c.points[0])], 10.0f);
  EXPECT_FLOAT_EQ(state().base.machine->move_period, 0.12f);
  // Below the base speed F = m 2000 pi / tau2 psi I.
  EXPECT_NEAR(c.torque[PmCharCurves::at(1, 2)], 3.0 * 2000.0 * M_PI / 120.0 * 0.2 * 10.0, 0.05);
  for (int k = 1; k <= c.points[0]; ++k) {
    const std::size_t at = PmCharCurves::at(1, k);
    EXPECT_LE(std::hypot(c.ud[at], c.uq[at]), 1.001 * 230.0) << "point " << k;
  }
  // A linear machine writes no operating-point file.
  EXPECT_TRUE(result_file("ntib").empty());
}

TEST_F(PmSynMotor, MessagesThatEndTheRunOrWarn) {
  struct Case {
    const char* what;
    float current, pole_pairs, voltage, min_speed;
    std::vector<std::string_view> said;
    bool output;
  };
  const Case cases[] = {
      {"no current", 0.0f, 2.0f, 230.0f, 0.0f, {" Machine has no current, Try again:"}, false},
      {"no pole pairs", 10.0f, 0.0f, 230.0f, 0.0f, {" Number of pol pairs not defined"}, false},
      {"a voltage limit below the induced voltage at the start speed", 10.0f, 2.0f, 5.0f,
       3000.0f,
       {"voltage (operat. limit) too small",
        " Characteristic of fewer than 2 points: nothing written"},
       false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    state().base.machine->num_pol_pair = 4;
    Machine m;
    m.par[1] = k.current;
    m.par[12] = k.pole_pairs;
    m.par[0] = k.voltage;
    m.par[2] = 30.0f;  // held angle: the current alone meets the voltage
    m.gpar[0] = k.min_speed;
    const PmCharCurves c = run(m);
    for (std::string_view t : k.said) EXPECT_TRUE(said(c, t)) << t;
    EXPECT_EQ(c.curves > 0, k.output);
    // The result file opened by the run is closed whichever way it ends.
    EXPECT_EQ(state().io.file_units->result_unit, 0);
    if (k.pole_pairs == 0.0f) {
      EXPECT_EQ(m.par[12], 4.0f);
    }
  }
}

// A linear machine without its two pole pitches has no pole pairs either: the run ends with the
// message that says so, and the mask keeps what the user entered.
TEST_F(PmSynMotor, ALinearMachineWithoutPolePitchesEndsWithThePolePairMessage) {
  for (const PmSynMacro macro : {PmSynMacro::Linear, PmSynMacro::LinearRz}) {
    for (const float pitches : {0.0f, 0.5f}) {
      SCOPED_TRACE(pitches);
      Machine m;
      m.par[12] = pitches;
      m.gpar[1] = 10.0f;  // m/s
      const PmCharCurves c = run(m, macro);
      EXPECT_TRUE(said(c, " Number of pol pairs not defined"));
      EXPECT_FALSE(said(c, " Magnet flux zero or current zero"));
      EXPECT_EQ(c.curves, 0);
      EXPECT_EQ(m.par[12], pitches);
      EXPECT_EQ(state().io.file_units->result_unit, 0);
    }
  }
}

TEST_F(PmSynMotor, AResultFileOpenBeforeStaysOpenAndTakesTheSection) {
  const std::string name = dir.file("kept.BCH");
  int unit = 0;
  io::file_open(name, io::kFormText, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  state().io.file_units->result_unit = unit;
  for (const float current : {0.0f, 10.0f}) {
    Machine m;
    m.par[1] = current;
    run(m);
    EXPECT_EQ(state().io.file_units->result_unit, unit);
  }
  io::file_close_keep(unit);
  const std::string text = quelm::test::read_file(name);
  EXPECT_NE(text.find("  PM-Syn-Motor (Rot.); Phase-Values"), std::string::npos);
  EXPECT_EQ(text.find("** Characteristics of Permanent-Magnet-Motors **"), std::string::npos);
}

TEST_F(PmSynMotor, WithoutTableTheMaskValuesRunAndSaySo) {
  state().calc.multi_ctrl->ldlq_fixed_flag = 0;
  Machine m;
  const PmCharCurves c = run(m);
  EXPECT_TRUE(said(c, " No Ld-Lq identification table: the mask values are used"));
  EXPECT_EQ(c.curves, 1);
  EXPECT_NEAR(c.torque[PmCharCurves::at(1, 2)], 12.0, 0.01);
}

TEST_F(PmSynMotor, GridWithGapsTakesItsFirstEntryAndKeepsItsCounts) {
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.ldlq_fixed_flag = 0;
  mc.n_cur = 2;
  mc.n_beta = 2;
  IdentGrid& g = *state().calc.ident_grid;
  g.currents = {5.0f, 10.0f};
  g.angles = {0.0f, -45.0f};
  g.magnet_flux = {0.002f * std::sqrt(2.0f), 0.002f * std::sqrt(2.0f)};
  g.ld[0] = {5e-5f, 5e-5f};
  g.lq[0] = {5e-5f, 5e-5f};
  g.ld[1] = {5e-5f, 0.0f};  // a gap
  g.lq[1] = {5e-5f, 5e-5f};
  Machine m;
  const PmCharCurves c = run(m);
  EXPECT_TRUE(said(c, " Ld-Lq table has empty entries: its first entry is used"));
  EXPECT_EQ(mc.n_cur, 2);
  EXPECT_EQ(mc.n_beta, 2);
  ASSERT_EQ(c.curves, 1);
  EXPECT_NEAR(c.torque[PmCharCurves::at(1, 2)], 12.0, 0.05);
}

// A machine whose d-axis inductance is the larger (an inset-magnet or flux-concentrating
// rotor) has its best angle at a positive d current: its grid runs from 0 to +90 degrees. The
// angle search starts at the grid's largest angle and finds the best torque at low speed.
TEST_F(PmSynMotor, LargerDAxisInductanceOnAGridFromZeroTo90FindsTheBestAngle) {
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.ldlq_fixed_flag = 0;
  mc.n_cur = 2;
  mc.n_beta = 4;
  IdentGrid& g = *state().calc.ident_grid;
  g.currents = {5.0f, 10.0f};
  g.angles = {0.0f, 30.0f, 60.0f, 90.0f};
  for (std::size_t k = 0; k < 2; ++k) {
    g.magnet_flux[k] = 0.0005f * std::sqrt(2.0f);
    g.ld[k] = {15e-5f, 15e-5f, 15e-5f, 15e-5f};
    g.lq[k] = {3e-5f, 3e-5f, 3e-5f, 3e-5f};
  }
  Machine m;
  m.par[4] = 15e-5f;
  m.par[5] = 3e-5f;
  m.par[9] = 0.0005f;
  m.gpar[1] = 1000.0f;
  const PmCharCurves c = run(m);
  ASSERT_EQ(c.curves, 1);
  ASSERT_GT(c.points[0], 2);
  // T = 1.5 p (psi iq + (Ld - Lq) id iq) of the 100 mm machine, id = I sin g, iq = I cos g.
  const double p = 2.0, i = 10.0, psi = 0.05, dl = (15e-5 - 3e-5) * 100.0;
  double best = 0.0;
  for (int k = 0; k <= 9000; ++k) {
    const double a = 0.01 * k * M_PI / 180.0;
    best = std::max(best, 3.0 * p * i * std::cos(a) * (psi + dl * i * std::sin(a)));
  }
  const std::size_t first = PmCharCurves::at(1, 2);
  SCOPED_TRACE(testing::Message() << "speed " << c.speed[first]);
  EXPECT_NEAR(c.torque[first], best, 2e-3 * best);
}

TEST_F(PmSynMotor, GridOfConstantValuesGivesTheMaskResult) {
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.ldlq_fixed_flag = 0;
  mc.n_cur = 2;
  mc.n_beta = 3;
  IdentGrid& g = *state().calc.ident_grid;
  g.currents = {5.0f, 10.0f};
  g.angles = {0.0f, -45.0f, -90.0f};
  for (int k = 0; k < 2; ++k) {
    g.magnet_flux[static_cast<std::size_t>(k)] = 0.002f * std::sqrt(2.0f);
    g.ld[static_cast<std::size_t>(k)] = {5e-5f, 5e-5f, 5e-5f};
    g.lq[static_cast<std::size_t>(k)] = {5e-5f, 5e-5f, 5e-5f};
  }
  Machine table_run;
  const PmCharCurves t = run(table_run);
  mc.ldlq_fixed_flag = 1;
  Machine mask_run;
  const PmCharCurves f = run(mask_run);
  ASSERT_EQ(t.points[0], f.points[0]);
  for (int k = 1; k <= t.points[0]; ++k)
    EXPECT_NEAR(t.torque[PmCharCurves::at(1, k)], f.torque[PmCharCurves::at(1, k)], 1e-3);
}

// Every picture answered Yes, as the SVG hardcopies of the pages.
class PmSynMotorPictures : public grf::test::KernelTest {
 protected:
  class Answers : public MessageSink {
   public:
    void choice_dialog(std::string_view, int, int& answer) override { answer = kAnswerYes; }
  };
  void SetUp() override {
    KernelTest::SetUp();
    state().base.messages = std::make_unique<Answers>();
    std::string in, out = dir.path().string() + "/";
    io::file_dirs(io::kDirsStore, io::kKindResult, in, out);
    grf::test::svg_run_window(dir.path().string(), "pmsyn");
  }
  std::vector<std::string> svg_pages() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().extension() == ".svg") out.push_back(quelm::test::read_file(e.path().string()));
    return out;
  }
  quelm::test::ScratchDir dir;
};

// The pictures of the identification grid show it as the characteristics use it: a winding
// of twice the turns has four times the inductances (the Ld/Lq axis up to 0.008 H/mm in steps
// of 0.002, not to 0.002 in steps of 0.0005), the angles of a generator's grid are given as 180 - beta, Ld is drawn at every angle
// and the flux is its RMS value.
TEST_F(PmSynMotorPictures, TheGridIsDrawnAsTheCharacteristicsUseIt) {
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.ldlq_fixed_flag = 0;
  mc.num_windings = 3;
  mc.n_cur = 3;
  mc.n_beta = 5;
  IdentGrid& g = *state().calc.ident_grid;
  g.angles = {180.0f, 160.0f, 140.0f, 120.0f, 100.0f};
  for (std::size_t k = 0; k < 3; ++k) {
    g.currents[k] = 5.0f * static_cast<float>(k + 1);
    g.magnet_flux[k] = 0.1f;
    for (std::size_t j = 0; j < 5; ++j) {
      g.ld[k][j] = 1e-3f * (1.0f + 0.01f * static_cast<float>(k + j));
      g.lq[k][j] = 2e-3f * (1.0f - 0.01f * static_cast<float>(k + j));
    }
  }
  Machine m;
  m.par[14] = 2.0f;  // twice the turns
  PmCharCurves c;
  int ierr = 0;
  pm_syn_motor(m.par, m.gpar, m.ipar, ierr, PmSynMacro::Rotating, c);
  const std::vector<std::string> pages = svg_pages();
  const auto drawn = [&](const std::string& text) {
    return std::any_of(pages.begin(), pages.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
  };
  const auto beta_page = std::find_if(pages.begin(), pages.end(), [](const std::string& p) {
    return p.find("Angle beta I vs. Up [Degr]") != std::string::npos;
  });
  ASSERT_NE(beta_page, pages.end());
  EXPECT_NE(beta_page->find(">  0.0080<"), std::string::npos);
  EXPECT_EQ(beta_page->find(">  0.0005<"), std::string::npos);
  for (const char* legend : {"Angle I vs Up [Degr]:  0.00", "Angle I vs Up [Degr]: 20.00",
                             "Angle I vs Up [Degr]: 80.00"})
    EXPECT_TRUE(drawn(legend)) << legend;
  EXPECT_FALSE(drawn("Angle I vs Up [Degr]:180.00"));
  EXPECT_TRUE(drawn("PM-Flux RMS [Vs/mm]"));
}

}  // namespace
}  // namespace pm_syn_motor_test
}  // namespace quelm::calc
