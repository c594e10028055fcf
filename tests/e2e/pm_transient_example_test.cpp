// examples/pm_transient.qsl under `quelm -b`: the 36-slot surface-magnet machine with open
// windings turned in time at 1500 1/min; the fundamental of its phase voltage is the back-EMF
// and its torque the cogging torque of the static multi-position solutions.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "example_runs.h"

namespace quelm::test {
namespace pm_transient_example_test {
namespace {

// A little over one period (the first steps of the field rising from zero before the period
// the script evaluates), 96 steps a period of whole node pitches of the sliding circle.
TEST(PmTransientExample, OpenWindingsGiveTheBackEmfAndTheCoggingTorqueOfTheStaticRuns) {
  ScratchDir dir;
  const ExampleRun run = run_example(dir, "pm_transient.qsl", {"3", "96", "1.1"});
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  for (const char* name : {"pm_transient.stc", "pm_transient.stv", "pm_transient.stm"})
    EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name << "\n" << run.log;
  const double voltage = printed(run.log, "voltage amplitude phase 1 (fundamental)");
  const double emf = printed(run.log, "back-EMF amplitude (fundamental)");
  ASSERT_GT(emf, 10.0) << run.log;
  EXPECT_NEAR(voltage, emf, 0.02 * emf) << run.log;
  const double cogging = printed(run.log, "cogging torque (largest above the mean)");
  const double static_cogging = printed(run.log, "cogging torque  ");
  ASSERT_GT(static_cogging, 0.5) << run.log;
  EXPECT_NEAR(cogging, static_cogging, 0.05 * static_cogging) << run.log;
  // Step by step at the same rotor angle: the torque curve has the phase and the sign of the
  // static one (a step off, or the other sign, differs by about the whole cogging torque; the
  // steep sides of the curve differ by a fifth of it between the sliding interface and the
  // static positions).
  EXPECT_LT(printed(run.log, "largest torque difference at one angle"), 0.25 * static_cogging)
      << run.log;
  // No current: no mean torque.
  EXPECT_LT(std::fabs(printed(run.log, "mean torque")), 0.02 * static_cogging) << run.log;
}

}  // namespace
}  // namespace pm_transient_example_test
}  // namespace quelm::test
