// The three phasor-diagram solvers on a saturating synthetic machine: each finds the operating
// point that an independent solution of the voltage equation gives, their diagrams close, and
// what they write (the table block, the bisection's trace, "zgbild.m"); a table without
// numbers ends every solver.
#include "calc/ident/template/zgb_solvers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/numbers.h"
#include "calc/ident/template/zgb_point.h"
#include "load_table_builders.h"

namespace quelm::calc {
namespace zgb_solvers_test {
namespace {

using namespace load_table_test;

// The message line, kept.
class LineLog : public MessageSink {
 public:
  void write_mess(std::string_view text) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

// A surface-magnet machine that saturates with the current: at 4 pole pairs, 100 mm and
// 25 1/s Xhd is about 0.9 Ohm, Xhq 1.7 Ohm, X1s 0.19 Ohm and Up 190 V.
double saturating_ld(double b, double i) {
  return 1.8e-5 * (1.0 - 0.1 * i / 200.0) * (1.0 + 0.02 * std::sin(b * kDegToRad));
}

TableForm saturating() {
  TableForm f;
  f.ld = [](double b, double i) { return static_cast<float>(saturating_ld(b, i)); };
  f.lhd = [](double b, double i) { return static_cast<float>(saturating_ld(b, i) - 3e-6); };
  f.lq = [](double, double i) { return static_cast<float>(3.0e-5 * (1.0 - 0.2 * i / 200.0)); };
  f.ie = [](double, double i) { return static_cast<float>(210.0 - 0.05 * i); };
  return f;
}

LoadTables machine_tables() {
  return make_tables(7, -90.0f, 90.0f, {0.0f, 50.0f, 100.0f, 150.0f, 200.0f, 300.0f},
                     saturating());
}

constexpr double kR1 = 0.1;

struct Reference {
  double i1 = 0.0, phi = 0.0, u1 = 0.0;
};

// The operating point found without the solvers: the voltage of the current I at beta in the
// rotor frame (components along d and q), |V| = U1, S = 1.5 U1 I rising with I, so that the
// current of the power is found by halving; phi is the angle from V to I.
Reference reference_point(const LoadTables& t, double beta, double power) {
  const auto voltage = [&](double i, double& vd, double& vq) {
    ZgbPoint p;
    calc_zgb_point(beta, i, t, p);
    const double id = i * std::sin(beta), iq = i * std::cos(beta);
    vd = -iq * p.xhq - p.x1s * iq + kR1 * id;
    vq = (id + p.ie) * p.xhd + p.x1s * id + kR1 * iq;
  };
  double lo = 1e-6, hi = 1e5;
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    double vd = 0.0, vq = 0.0;
    voltage(mid, vd, vq);
    (1.5 * std::hypot(vd, vq) * mid < std::fabs(power) ? lo : hi) = mid;
  }
  Reference r;
  r.i1 = 0.5 * (lo + hi);
  double vd = 0.0, vq = 0.0;
  voltage(r.i1, vd, vq);
  r.u1 = std::hypot(vd, vq);
  r.phi = std::remainder(beta - std::atan2(vd, vq), kTwoPiDouble);
  return r;
}

struct OperatingPoint {
  double beta_deg, power;
};
const OperatingPoint kPoints[] = {{20.0, 20000.0}, {-30.0, 15000.0}, {45.0, 40000.0},
                                  {20.0, -20000.0}};

class ZgbSolvers : public ::testing::Test {
 protected:
  void SetUp() override {
    set_load_machine();
    dir.enter();
    auto sink = std::make_unique<LineLog>();
    log = sink.get();
    state().base.messages = std::move(sink);
  }
  quelm::test::ScratchDir dir;
  LineLog* log = nullptr;
};

TEST_F(ZgbSolvers, TheThreeSolversFindTheOperatingPointOfTheVoltageEquation) {
  const LoadTables t = machine_tables();
  for (const OperatingPoint& op : kPoints) {
    const double beta = op.beta_deg * kDegToRad;
    const Reference ref = reference_point(t, beta, op.power);
    ASSERT_GT(ref.i1, 10.0);
    ASSERT_LT(ref.i1, 300.0);
    for (int variant : {kZgbNewton, kZgbBisection, 3}) {
      ReportFile report(dir);
      const ZgbOutcome out = calc_zeigerbild(variant, kR1, t, beta, op.power, report.unit());
      const std::string where =
          "variant " + std::to_string(variant) + ", beta " + std::to_string(op.beta_deg) +
          ", P " + std::to_string(op.power);
      ASSERT_EQ(out.status, kZgbSolved) << where;
      EXPECT_NEAR(out.result.i1, ref.i1, 0.005 * ref.i1) << where;
      // phi within 0.5 %, near 0 within 2e-4 rad.
      EXPECT_NEAR(out.result.phi, ref.phi, std::max(0.005 * std::fabs(ref.phi), 2e-4)) << where;
      EXPECT_NEAR(out.result.u1, ref.u1, 0.005 * ref.u1) << where;
      EXPECT_NEAR(1.5 * out.result.u1 * out.result.i1, std::fabs(op.power),
                  0.005 * std::fabs(op.power))
          << where;
      EXPECT_NEAR(out.result.beta, beta, 1e-9) << where;
      EXPECT_GT(out.result.steps, 0) << where;
    }
  }
  EXPECT_TRUE(log->lines.empty());
}

TEST_F(ZgbSolvers, TheChainOfUrqJX1sI1AndR1I1EndsAtTheTipOfU1) {
  const LoadTables t = machine_tables();
  for (const OperatingPoint& op : kPoints) {
    for (int variant : {kZgbNewton, kZgbBisection, 3}) {
      ReportFile report(dir);
      const ZgbResult r =
          calc_zeigerbild(variant, kR1, t, op.beta_deg * kDegToRad, op.power, report.unit())
              .result;
      const ZgbVectors v = zgb_vectors(r);
      const double tol = 2e-3 * r.u1;
      EXPECT_NEAR(v[4].x0, v[3].x1, 1e-12);  // Urq from the tip of Urd
      EXPECT_NEAR(v[6].x0, v[4].x1, 1e-12);  // j X1s I1 from the tip of Urq
      EXPECT_NEAR(v[7].y0, v[6].y1, 1e-12);  // R1 I1 from the tip of j X1s I1
      EXPECT_NEAR(v[7].x1, v[0].x1, tol) << variant << " " << op.beta_deg;
      EXPECT_NEAR(v[7].y1, v[0].y1, tol) << variant << " " << op.beta_deg;
      // Up and Urd lie on the q axis, Urd longer by the d current's part.
      EXPECT_NEAR(std::atan2(v[1].x1, v[1].y1), r.phi - r.beta, 1e-9);
      EXPECT_NEAR(r.urd - r.up, r.i1 * std::sin(r.beta) * r.xhd, 1e-9 * r.u1);
    }
  }
}

int count_lines_starting(const std::string& text, const std::string& start) {
  std::istringstream in(text);
  int n = 0;
  for (std::string line; std::getline(in, line);) n += line.rfind(start, 0) == 0 ? 1 : 0;
  return n;
}

TEST_F(ZgbSolvers, TheBisectionTracesEveryStepAndEachSolverWritesOneBlock) {
  const LoadTables t = machine_tables();
  const double beta = 20.0 * kDegToRad;
  {
    ReportFile report(dir);
    const ZgbOutcome out = calc_zeigerbild_bisek(kR1, t, beta, 20000.0, report.unit());
    const std::string text = report.text();
    EXPECT_EQ(count_lines_starting(text, "DIFF="), out.result.steps);
    EXPECT_EQ(count_lines_starting(text, "***** Lastrechnung *****"), 1);
    // A trace line: the residual, the step, the angle and the current, E14.7 each.
    std::istringstream in(text);
    std::string first;
    std::getline(in, first);
    ASSERT_EQ(first.size(), 5u + 14u + 6u + 14u + 5u + 14u + 4u + 14u) << first;
    EXPECT_EQ(first.substr(19, 6), " DPHI=");
    EXPECT_EQ(first.substr(39, 5), " PHI=");
    EXPECT_EQ(first.substr(58, 4), " I1=");
    EXPECT_TRUE(std::filesystem::exists(dir.file("zgbild.m")));
  }
  for (int variant : {kZgbNewton, 3}) {
    std::filesystem::remove(dir.file("zgbild.m"));
    ReportFile report(dir);
    calc_zeigerbild(variant, kR1, t, beta, 20000.0, report.unit());
    const std::string text = report.text();
    EXPECT_EQ(count_lines_starting(text, "DIFF="), 0) << variant;
    EXPECT_EQ(count_lines_starting(text, "***** Lastrechnung *****"), 1) << variant;
    // The nested search makes no result file.
    EXPECT_EQ(std::filesystem::exists(dir.file("zgbild.m")), variant == kZgbNewton) << variant;
  }
}

TEST_F(ZgbSolvers, ATableWithoutNumbersEndsEverySolver) {
  TableForm f = saturating();
  f.lq = [](double, double) { return std::numeric_limits<float>::quiet_NaN(); };
  const LoadTables t = machine_tables();
  LoadTables broken = make_tables(7, -90.0f, 90.0f, t.currents, f);
  const double beta = 20.0 * kDegToRad;
  {
    ReportFile report(dir);
    const ZgbOutcome out = calc_zeigerbild_newton(kR1, broken, beta, 20000.0, report.unit());
    EXPECT_EQ(out.status, kZgbNoSolution);
    EXPECT_EQ(report.text(), "");
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_EQ(log->lines[0], " Iteration did not convert ");
    EXPECT_FALSE(std::filesystem::exists(dir.file("zgbild.m")));
  }
  {
    ReportFile report(dir);
    const ZgbOutcome out = calc_zeigerbild_bisek(kR1, broken, beta, 20000.0, report.unit());
    EXPECT_EQ(out.status, kZgbBestFound);
    const std::string text = report.text();
    EXPECT_EQ(count_lines_starting(text, "Keine optimale Konvergenz - nutze bestes Ergebnis"), 1);
    EXPECT_EQ(count_lines_starting(text, "***** Lastrechnung *****"), 1);
  }
  {
    ReportFile report(dir);
    const ZgbOutcome out = calc_zeigerbild_search(kR1, broken, beta, 20000.0, report.unit());
    EXPECT_EQ(out.status, kZgbBestFound);
    EXPECT_EQ(count_lines_starting(report.text(), "***** Lastrechnung *****"), 1);
  }
}

}  // namespace
}  // namespace zgb_solvers_test
}  // namespace quelm::calc
