// The machines of tests/fixtures/airgap/airgap_machines.qsl built with the moving part at a
// position and solved: the physics that a move of the rotor or mover must reproduce.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "airgap_machine_runs.h"

namespace quelm::test {
namespace {

TEST(AirgapMachines, RingTorqueFollowsTheSineAndFluxLinkageTheCosineOfTheRotorAngle) {
  ScratchDir dir;
  const ExampleRun run = run_airgap_script(dir, R"(
for _, theta in ipairs({0, 30, 60}) do
  pm_ring(theta)
  solve()
  ring_report("built " .. theta)
end
)");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  const double peak = kRingPeakTorque;
  for (const RingPosition& ref : kRingBuilt) {
    if (ref.theta != 0 && ref.theta != 30 && ref.theta != 60) continue;
    const std::string label = "built " + std::to_string(ref.theta) + " ";
    SCOPED_TRACE(label);
    const RingPosition got = ring_printed(run.log, label, ref.theta);
    // The two evaluations of the torque, four circles and one, agree.
    EXPECT_NEAR(printed(run.log, label + "torque outer"), got.torque, 0.01 * peak) << run.log;
    // The numbers recorded below still come out.
    EXPECT_NEAR(got.torque, ref.torque, 0.01 * peak) << run.log;
    EXPECT_NEAR(got.flux_a, ref.flux_a, 0.01 * kRingPeakFlux) << run.log;
    // Two poles: the torque is the sine of the angle between the rotor and the stator field
    // (restoring, so negative for positive angles).
    EXPECT_NEAR(got.torque, -peak * std::sin(ref.theta * M_PI / 180.0), 0.02 * peak) << run.log;
  }
  // Phase A links its own field (the same at every angle) and the magnet flux times the cosine
  // of the rotor angle: the 30-degree value follows from those at 0 and 60 degrees.
  const double psi0 = printed(run.log, "built 0 flux A");
  const double psi30 = printed(run.log, "built 30 flux A");
  const double psi60 = printed(run.log, "built 60 flux A");
  const double magnet = 2.0 * (psi0 - psi60);
  EXPECT_GT(magnet, 0.5 * psi0);
  EXPECT_NEAR(psi30, psi0 - magnet + magnet * std::cos(M_PI / 6.0), 0.01 * psi0) << run.log;
  // On the axis of phase A the other two phases link the same flux.
  EXPECT_NEAR(printed(run.log, "built 0 flux B"), printed(run.log, "built 0 flux C"),
              1e-3 * psi0);
}

TEST(AirgapMachines, AntiperiodicPolePitchTimesThePoleCountIsTheFullMachine) {
  ScratchDir dir;
  const ExampleRun run = run_airgap_script(dir, R"(
for _, theta in ipairs({10, 40}) do
  pm_poles(theta, true)
  solve()
  poles_report("sector " .. theta, true)
  printf("sector %d flux A %.6e Vs", theta, flux_winding_wk(1) * 100)
  pm_poles(theta, false)
  solve()
  poles_report("full " .. theta, false)
  printf("full %d flux A %.6e Vs", theta, flux_winding_wk(1) * 100)
end
)");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  for (const PolesPosition& ref : kPolesBuilt) {
    if (ref.theta != 10 && ref.theta != 40) continue;
    const std::string at = " " + std::to_string(ref.theta) + " ";
    SCOPED_TRACE(at);
    const double sector = printed(run.log, "sector" + at + "torque");
    const double full = printed(run.log, "full" + at + "torque");
    EXPECT_NEAR(4.0 * sector, full, 0.01 * kPolesPeakTorque) << run.log;
    EXPECT_NEAR(full, ref.full_torque, 0.01 * kPolesPeakTorque) << run.log;
    // The sector's side conditions leave no radial stress behind: its torque is the same on
    // every circle of the gap.
    EXPECT_NEAR(printed(run.log, "sector" + at + "torque outer"), sector,
                0.002 * kPolesPeakTorque) << run.log;
    // The full winding is the sector's belt in series four times.
    const double psi = printed(run.log, "full" + at + "flux A");
    EXPECT_NEAR(4.0 * printed(run.log, "sector" + at + "flux A"), psi, 0.01 * std::fabs(psi));
  }
  // Four poles: the torque repeats every 90 degrees of rotor angle, as the sine of twice it.
  EXPECT_GT(std::fabs(printed(run.log, "full 40 torque")), 0.7 * kPolesPeakTorque) << run.log;
}

TEST(AirgapMachines, LinearMoverOnePolePitchOnHasTheSameCoggingForce) {
  ScratchDir dir;
  const ExampleRun run = run_airgap_script(dir, R"(
for _, x0 in ipairs({0, 1.5, 13.5}) do
  linear_mover(x0, 2)
  solve()
  mover_report("built " .. x0, 2)
end
)");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  // Magnets centred over the slot pattern: no force along the motion.
  const double at_start = printed(run.log, "built 1.5 force x");
  EXPECT_LT(std::fabs(printed(run.log, "built 0 force x")), 0.01 * std::fabs(at_start));
  EXPECT_NEAR(at_start, kMoverCogging, 0.01 * std::fabs(kMoverCogging)) << run.log;
  // One pole pitch on, every magnet reversed: the same field but for its sign, the same force.
  EXPECT_NEAR(printed(run.log, "built 13.5 force x"), at_start, 0.01 * std::fabs(at_start));
  EXPECT_NEAR(printed(run.log, "built 13.5 force y"), printed(run.log, "built 1.5 force y"),
              0.01 * std::fabs(printed(run.log, "built 1.5 force y")));
  // The magnets pull the mover down onto the stator.
  EXPECT_LT(printed(run.log, "built 1.5 force y"), -100.0) << run.log;
}

}  // namespace
}  // namespace quelm::test
