// examples/ipm_motor.qsl under `quelm -b`: the four-pole interior-magnet motor (a bar magnet
// buried in M330 steel under each pole, 24 slots, a distributed winding) identified by
// "ld_lq_fast" with the rotor turning. Its rotor is salient: Lq is about twice Ld, the torque
// of the two-axis model with the program's Ld, Lq and magnet flux is the FE torque, and a
// negative d current adds reluctance torque, so that the largest torque lies at a current angle
// below zero; on the d axis the current gives no torque. Then examples/ipm_speed.MLO, replayed
// beside the saved model, computes its characteristics over speed through the calculation macro
// "PM-Syn1S" of the CAD model menu from the identification grid: at 115 V and the current limit
// of the grid (20 A peak) the torque holds up to the corner speed at which the voltage reaches the
// limit, and beyond it falls with the power about constant, the current staying at its limit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "example_runs.h"
#include "support/result_rows.h"

namespace quelm::test {
namespace ipm_motor_example_test {
namespace {

const std::string kExamples = std::string(QUELM_SOURCE_DIR) + "/examples/";

// The rows of `columns` numbers of the result file between the line holding `from` and the next
// line holding `to`.
std::vector<std::vector<double>> table(const std::string& text, const std::string& from,
                                       const std::string& to, std::size_t columns) {
  const std::size_t a = text.find(from);
  if (a == std::string::npos) return {};
  const std::size_t b = text.find(to, a + from.size());
  return section_rows(text.substr(a, b == std::string::npos ? std::string::npos : b - a), from,
                      columns);
}

// The section "PM-Syn-Motor (Rot.); Phase-Values" of the replayed session at the voltage limit
// of 115 V (rms) and the current limit of 14.14 A (rms), 0 to 9000 1/min. `estimate` is the
// script's corner speed from the grid point of the largest torque.
void expect_speed_characteristic(const std::string& bch, double estimate) {
  constexpr double kU = 115.0, kI = 14.14, kPoles = 2.0, kLength = 100.0;
  const double kPi = 3.14159265358979323846;
  ASSERT_NE(bch.find("  PM-Syn-Motor (Rot.); Phase-Values"), std::string::npos) << bch;
  // Speed, Id, Iq, torque, power [kW]; speed, beta, cos phi, U, U behind Lex; speed, load
  // angle, Ud, Uq, I; speed, Ld, Lq, psi_m where they change.
  const auto torque = table(bch, "Current Id [A]", "Beta [Degr]", 5);
  const auto voltage = table(bch, "Beta [Degr]", "L-Angle", 5);
  const auto dq = table(bch, "L-Angle", "Ld [H/mm]", 5);
  const auto inductances = section_rows(bch, "psim [Vs/mm]", 4);
  ASSERT_GT(torque.size(), 20u) << bch;
  ASSERT_EQ(voltage.size(), torque.size()) << bch;
  ASSERT_EQ(dq.size(), torque.size()) << bch;
  ASSERT_GE(inductances.size(), 2u) << bch;
  EXPECT_EQ(torque.front()[0], 0.0);
  EXPECT_EQ(torque.back()[0], 9000.0);  // the top speed is that of the model

  // The corner: below it the voltage grows with the speed at the angle of the start, U = k n.
  // It is where U reaches the limit: U / (2 pi p psi) with the flux linkage of the first point.
  const double slope = voltage[5][3] / voltage[5][0];
  const double corner = kU / slope;
  // The values of the section's parameter lines (label, tab, value).
  const std::size_t section = bch.find("  PM-Syn-Motor (Rot.); Phase-Values");
  const auto param = [&](const std::string& label) {
    const std::size_t at = bch.find(label, section);
    if (at == std::string::npos) return std::nan("");
    return std::strtod(bch.c_str() + bch.find('\t', at), nullptr);
  };
  const double ld1 = param("Ld  [H/mm]") * kLength, lq1 = param("Lq  [H/mm]") * kLength;
  const double psi_m = param("Magn. flux (RMS)(I,Angle I-Up)") * kLength;
  const double id0 = torque[1][1], iq0 = torque[1][2];
  const double psi = std::hypot(psi_m + ld1 * id0, lq1 * iq0);
  EXPECT_NEAR(corner, 60.0 * kU / (2.0 * kPi * kPoles * psi), 0.01 * corner) << bch;
  EXPECT_NEAR(psi, 0.1276, 0.0003) << bch;  // the page's figure
  // The table of Ld, Lq and psi_m marks the first point of the field weakening there.
  EXPECT_NEAR(inductances[1][0], corner, 0.01 * corner) << bch;
  // The script's estimate takes the flux of the grid point at -30 degrees, less than that at
  // the angle of the largest torque per ampere the characteristic starts with.
  EXPECT_GT(estimate, corner) << bch;
  EXPECT_LT(estimate, 1.1 * corner) << bch;

  const double t0 = torque[0][3];
  const double p_corner = t0 * 2.0 * kPi * corner / 60.0 / 1000.0;
  EXPECT_NEAR(p_corner, 4.3, 0.05) << bch;  // the page's figure
  std::size_t largest = 0;
  for (std::size_t k = 0; k < torque.size(); ++k) {
    const double n = torque[k][0], id = torque[k][1], iq = torque[k][2], t = torque[k][3];
    EXPECT_EQ(n, 200.0 * static_cast<double>(k));  // a row every 200 1/min
    // The current at its limit, the voltage within the limit, everywhere.
    EXPECT_NEAR(std::hypot(id, iq), kI, 0.01 * kI) << "n " << n;
    EXPECT_NEAR(dq[k][4], kI, 0.01 * kI) << "n " << n;
    EXPECT_LE(std::hypot(dq[k][2], dq[k][3]), 1.005 * kU) << "n " << n;
    EXPECT_LE(voltage[k][3], 1.005 * kU) << "n " << n;
    if (torque[k][4] > torque[largest][4]) largest = k;
    // The power column, the active power 3 (Ud Id + Uq Iq): without resistance the torque
    // times the angular speed.
    EXPECT_NEAR(torque[k][4], 3.0 * (dq[k][2] * id + dq[k][3] * iq) / 1000.0, 0.002 * p_corner)
        << "n " << n;
    EXPECT_NEAR(torque[k][4], t * 2.0 * kPi * n / 60.0 / 1000.0, 0.005 * p_corner) << "n " << n;
    // Beyond the corner the power stays near that of the corner.
    if (n >= corner) {
      EXPECT_NEAR(torque[k][4], p_corner, 0.15 * p_corner) << "n " << n;
    }
    if (n < 0.9 * corner) {
      // Constant torque at the start angle, the voltage rising with the speed.
      EXPECT_NEAR(t, t0, 0.01 * t0) << "n " << n;
      EXPECT_NEAR(voltage[k][3], slope * n, 0.01 * kU) << "n " << n;
    } else if (n > 1.1 * corner) {
      // Field weakening: a larger negative d current, the torque falling, the voltage on its
      // limit.
      EXPECT_LT(id, torque[k - 1][1]) << "n " << n;
      EXPECT_LT(t, torque[k - 1][3]) << "n " << n;
      EXPECT_GT(voltage[k][3], 0.98 * kU) << "n " << n;
    }
  }
  EXPECT_EQ(torque[largest][0], 6000.0) << bch;  // the largest power, as the page says
}

TEST(IpmMotorExample, TheBuriedMagnetsGiveLqAboveLdAndReluctanceTorque) {
  ScratchDir dir;
  const SerialRun serial;
  const ExampleRun run = run_example(dir, "ipm_motor.qsl", {"1", "4"});
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  expect_page_figures("docs/tutorials.md", run.log, "ipm_motor.qsl 1 4");
  const std::string bch = read_file(dir.file("ipm_motor_001.BCH"));

  // Current (rms), beta, Ld, Lq (H/mm), psi_m, psi_d, psi_q (Vs/mm), torque (N m/mm); the zero
  // current at the four angles, then 20 A peak at 0, -30, -60, -90 degrees.
  const auto map = section_rows(bch, "Function: Ld-Lq-Identification RMS-values", 8);
  // Current, beta, torque FE, torque of the two-axis model, ...
  const auto values = section_rows(bch, "Quelm-Values:", 9);
  ASSERT_EQ(map.size(), 8u) << bch;
  ASSERT_EQ(values.size(), 8u) << bch;
  const double length = 100.0, pole_pairs = 2.0, kPi = 3.14159265358979323846;
  double largest = 0.0, at_zero = values[4][2];
  for (std::size_t k = 4; k < 8; ++k) {
    const double i = map[k][0], beta = map[k][1] * kPi / 180.0;
    const double ld = map[k][2] * length, lq = map[k][3] * length, psi_m = map[k][4] * length;
    EXPECT_NEAR(i, 20.0 / std::sqrt(2.0), 0.01) << k;
    // The buried magnets: Lq clearly above Ld.
    EXPECT_GT(lq / ld, 1.5) << k << "\n" << bch;
    EXPECT_LT(lq / ld, 3.0) << k << "\n" << bch;
    // The FE torque is that of the program's d-q data: 3 p (psi_m Iq + (Ld - Lq) Id Iq).
    const double id = -i * std::sin(-beta), iq = i * std::cos(beta);
    const double two_axis = 3.0 * pole_pairs * (psi_m * iq + (ld - lq) * id * iq);
    EXPECT_NEAR(values[k][2], two_axis, 0.03 * at_zero + 1e-9) << "beta " << map[k][1] << "\n"
                                                               << bch;
    largest = std::max(largest, values[k][2]);
  }
  // The reluctance torque: beta -30 gives more than the q current alone.
  EXPECT_GT(values[5][2], 1.1 * at_zero) << bch;
  EXPECT_EQ(largest, values[5][2]) << bch;
  // Current on the d axis: no torque (the d axis of the no-load run is the rotor's).
  EXPECT_LT(std::fabs(values[7][2]), 0.02 * largest) << bch;

  // The no-load voltage at 9000 1/min (300 Hz) is 2 pi f psi_m of the zero-current row.
  EXPECT_NEAR(values[0][4], 2.0 * kPi * 300.0 * map[0][4] * length, 0.01 * values[0][4]) << bch;
  ASSERT_TRUE(std::filesystem::exists(dir.file("ipm_motor.I7")));

  // The characteristics over speed: the menu session replayed on the saved model.
  write_file(dir.file("ipm_speed.MLO"), read_file(kExamples + "ipm_speed.MLO"));
  const RunResult played = run_quelm({"-b", "ipm_speed.MLO"}, dir.path().string());
  ASSERT_EQ(played.status, 0) << played.err << played.out;
  for (const std::string* out : {&played.out, &played.err})
    EXPECT_EQ(out->find("Error on line"), std::string::npos) << *out;
  const std::string curves = read_file(dir.file("ipm_motor_002.BCH"));
  expect_page_figures("docs/tutorials.md", curves, "ipm_speed.MLO");
  expect_speed_characteristic(curves, printed(run.log, "corner speed at 115 V, U/(2 pi p psi)"));

  // The operating-point file: the grid and the points at a round speed step, in peak current.
  const std::string ntib = read_file(dir.file("ipm_motor_001.ntib"));
  const auto points = section_rows(ntib, "Number of values:", 5);
  ASSERT_GE(points.size(), 5u) << ntib;
  for (std::size_t k = 0; k < points.size(); ++k) {
    EXPECT_EQ(points[k][0], 1000.0 * static_cast<double>(k + 1)) << ntib;
    EXPECT_NEAR(points[k][1], 20.0, 0.2) << ntib;
  }
  EXPECT_EQ(points.back()[0], 9000.0) << ntib;
}

// ipm_motor.qsl that stops (its steel curve not beside it) leaves the model file that
// new_model_force wrote, empty; ipm_speed.MLO replayed on it ends where its answers stop fitting,
// with a non-zero status and the model it was replayed on named, not with a fault of the
// terminal.
TEST(IpmMotorExample, TheSpeedLogOnTheModelOfAFailedScriptNamesTheModel) {
  ScratchDir dir;
  write_file(dir.file("ipm_motor.qsl"), read_file(kExamples + "ipm_motor.qsl"));
  ASSERT_NE(run_quelm({"-b", "ipm_motor.qsl"}, dir.path().string()).status, 0);
  ASSERT_TRUE(std::filesystem::exists(dir.file("ipm_motor.I7")));
  write_file(dir.file("ipm_speed.MLO"), read_file(kExamples + "ipm_speed.MLO"));
  const RunResult played = run_quelm({"-b", "ipm_speed.MLO"}, dir.path().string());
  EXPECT_EQ(played.status, 1) << played.err;
  EXPECT_NE(played.err.find("Error on line"), std::string::npos) << played.err;
  EXPECT_NE(played.err.find("The log's answers do not fit the model ./ipm_motor.I7 open here"),
            std::string::npos)
      << played.err;
  EXPECT_EQ(played.err.find("Abnormal Program Termination"), std::string::npos) << played.err;
  EXPECT_EQ(played.err.find("unexpected terminal input"), std::string::npos) << played.err;
}

}  // namespace
}  // namespace ipm_motor_example_test
}  // namespace quelm::test
