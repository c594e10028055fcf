// The moving part of the air-gap machines turned by `rotate` or shifted by `displace` and
// joined again across the gap: the solved field of the moved machine is that of the machine
// built at the position it was moved to. (The sweep of the ring machine turned through 60
// degrees is the example airgap_rotate.qsl, checked in examples_test.cpp.)
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "airgap_machine_runs.h"

namespace quelm::test {
namespace {

const RingPosition& ring_built(int theta) {
  for (const RingPosition& p : kRingBuilt)
    if (p.theta == theta) return p;
  return kRingBuilt.front();
}

void expect_ring_as_built(const std::string& log, const std::string& label, int theta) {
  SCOPED_TRACE(label);
  const RingPosition want = ring_built(theta);
  const RingPosition got = ring_printed(log, label, theta);
  EXPECT_NEAR(got.torque, want.torque, 0.01 * kRingPeakTorque) << log;
  EXPECT_NEAR(got.flux_a, want.flux_a, 0.01 * kRingPeakFlux) << log;
  EXPECT_NEAR(got.flux_b, want.flux_b, 0.01 * kRingPeakFlux) << log;
  EXPECT_NEAR(got.flux_c, want.flux_c, 0.01 * kRingPeakFlux) << log;
}

TEST(AirgapMove, AbsoluteTurnsRepeatIncrementalOnesAddAndResetRestoresEveryNode) {
  ScratchDir dir;
  const ExampleRun run = run_airgap_script(dir, std::string(kNodeFingerprint) + R"(
pm_ring(0)
local start = node_fingerprint()
rotate(ring_move_radius, 15, "in", "abs")
local once = node_fingerprint()
rotate(ring_move_radius, 15, "in", "abs")
printf("abs twice as once %s", node_fingerprint() == once and "yes" or "no")
rotate(ring_move_radius, 5, "in", "inc")
solve()
ring_report("inc 20")
rotate(ring_move_radius, 0, "in", "reset")
printf("reset restores %s", node_fingerprint() == start and "yes" or "no")
)");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  EXPECT_EQ(printed_line(run.log, "abs twice as once"), "abs twice as once yes") << run.log;
  expect_ring_as_built(run.log, "inc 20 ", 20);
  EXPECT_EQ(printed_line(run.log, "reset restores"), "reset restores yes") << run.log;
}

TEST(AirgapMove, TurnedSectorTimesThePoleCountIsTheTurnedFullMachine) {
  // Each machine in a run of its own, so that neither inherits the other's move settings.
  // 110 degrees is more than the sector's pitch: the sector turns by 20 degrees and reverses
  // its sources.
  const std::string turns = R"(
pm_poles(0, SECTOR)
for _, theta in ipairs({20, 110}) do
  rotate(poles_move_radius, theta, "in", "abs")
  solve()
  poles_report(NAME .. " " .. theta, SECTOR)
end
)";
  ScratchDir sector_dir, full_dir;
  const ExampleRun sector_run =
      run_airgap_script(sector_dir, "SECTOR, NAME = true, 'sector'\n" + turns);
  ASSERT_EQ(sector_run.result.status, 0) << sector_run.result.err << sector_run.log;
  const ExampleRun full_run = run_airgap_script(full_dir, "SECTOR, NAME = false, 'full'\n" + turns);
  ASSERT_EQ(full_run.result.status, 0) << full_run.result.err << full_run.log;
  for (int theta : {20, 110}) {
    const std::string at = " " + std::to_string(theta) + " ";
    SCOPED_TRACE(at);
    const double sector = printed(sector_run.log, "sector" + at + "torque");
    const double full = printed(full_run.log, "full" + at + "torque");
    EXPECT_NEAR(4.0 * sector, full, 0.01 * kPolesPeakTorque) << sector_run.log << full_run.log;
    // The built machine of the same position. Four poles: a rotor one pole pitch (90 degrees)
    // on faces the same currents with every magnet reversed, so its torque is reversed.
    const double sign = (theta / 90) % 2 == 0 ? 1.0 : -1.0;
    for (const PolesPosition& ref : kPolesBuilt) {
      if (ref.theta == theta % 90) {
        EXPECT_NEAR(full, sign * ref.full_torque, 0.01 * kPolesPeakTorque);
        EXPECT_NEAR(sector, sign * ref.sector_torque, 0.0025 * kPolesPeakTorque);
      }
    }
  }
}

TEST(AirgapMove, DisplaceShiftsTheMoverByTheVectorAndLeavesTheStatorInPlace) {
  ScratchDir dir;
  const ExampleRun run = run_airgap_script(dir, R"(
linear_mover(1.5, 2)
displace({x = mover_pitch, y = 0, ppx = mover_path_x, ppy = mover_path_y, region = "in",
          mode = "abs"})
local function node_near(label, x, y)
  local nx, ny = get_node_data("xy", x, y)
  printf("%s %.4f %.4f", label, nx, ny)
end
node_near("magnet corner", 13.5, 15)
node_near("slot corner", 1.5, 5)
)");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  // The corner where two magnets met at x = 1.5 stands 12 mm on; the slot below stays.
  EXPECT_EQ(printed_line(run.log, "magnet corner"), "magnet corner 13.5000 15.0000") << run.log;
  EXPECT_EQ(printed_line(run.log, "slot corner"), "slot corner 1.5000 5.0000") << run.log;
}

TEST(AirgapMove, MoverDisplacedByOnePolePitchHasItsStartingCoggingForce) {
  ScratchDir dir;
  const ExampleRun run = run_airgap_script(dir, R"(
linear_mover(1.5, 2)
solve()
mover_report("start", 2)
displace({x = mover_pitch, y = 0, ppx = mover_path_x, ppy = mover_path_y, region = "in",
          mode = "abs"})
solve()
mover_report("one pitch on", 2)
)");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  const double start = printed(run.log, "start force x");
  EXPECT_NEAR(start, kMoverCogging, 0.01 * std::fabs(kMoverCogging)) << run.log;
  // One pole pitch on, every magnet faces the stator reversed: the same force. The gap band
  // of the shifted mover is meshed anew, hence 2 % for the cogging force.
  EXPECT_NEAR(printed(run.log, "one pitch on force x"), start, 0.02 * std::fabs(start))
      << run.log;
  const double pull = printed(run.log, "start force y");
  EXPECT_NEAR(printed(run.log, "one pitch on force y"), pull, 0.01 * std::fabs(pull)) << run.log;
}

}  // namespace
}  // namespace quelm::test
