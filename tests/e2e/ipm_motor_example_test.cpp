// examples/ipm_motor.qsl under `quelm -b`: the four-pole interior-magnet motor (a bar magnet
// buried in M330 steel under each pole, 24 slots, a distributed winding) identified by
// "ld_lq_fast" with the rotor turning. Its rotor is salient: Lq is about twice Ld, the torque
// of the two-axis model with the program's Ld, Lq and magnet flux is the FE torque, and a
// negative d current adds reluctance torque, so that the largest torque lies at a current angle
// below zero; on the d axis the current gives no torque.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "example_runs.h"
#include "support/result_rows.h"

namespace quelm::test {
namespace ipm_motor_example_test {
namespace {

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

  // The no-load voltage at 3000 1/min (100 Hz) is 2 pi f psi_m of the zero-current row.
  EXPECT_NEAR(values[0][4], 2.0 * kPi * 100.0 * map[0][4] * length, 0.01 * values[0][4]) << bch;
  EXPECT_TRUE(std::filesystem::exists(dir.file("ipm_motor.I7")));
}

}  // namespace
}  // namespace ipm_motor_example_test
}  // namespace quelm::test
