// examples/half_machine.qsl builds the upper half of a two-pole magnet machine without
// conditions on its radial sides; examples/half_machine_bc.MLO, played from the main menu,
// opens it, gives the two sides "V-Pot neg. period" in the menu BCOND and saves it; solved, the
// half has the gap induction, torque and flux linkage of the full machine of machine.qsl.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "example_runs.h"
#include "support/test_support.h"

namespace quelm::test {
namespace half_machine_bc_test {
namespace {

const std::string kExamples = std::string(QUELM_SOURCE_DIR) + "/examples/";

TEST(HalfMachineBc, TheHalfWithAntiperiodicSidesIsTheFullMachine) {
  ScratchDir full_dir;
  const ExampleRun full = run_example(full_dir, "machine.qsl");
  ASSERT_EQ(full.result.status, 0) << full.result.err;

  ScratchDir dir;
  const ExampleRun built = run_example(dir, "half_machine.qsl");
  ASSERT_EQ(built.result.status, 0) << built.result.err;
  write_file(dir.file("half_machine_bc.MLO"), read_file(kExamples + "half_machine_bc.MLO"));
  const RunResult played = run_quelm({"half_machine_bc.MLO"}, dir.path().string(), "");
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(played.err.find("Error on line"), std::string::npos) << played.err;
  const ExampleRun half = run_example(dir, "half_machine.qsl", {"solve"});
  ASSERT_EQ(half.result.status, 0) << half.result.err;

  for (const char* label : {"Gap flux density (radial)", "Torque on the circle r=27.0",
                            "Torque on the circle r=28.5", "Flux linkage phase A"}) {
    const double want = printed(full.log, label), got = printed(half.log, label);
    ASSERT_TRUE(std::isfinite(want) && std::isfinite(got)) << label;
    EXPECT_NEAR(got, want, 0.01 * std::fabs(want)) << label;
  }
}

}  // namespace
}  // namespace half_machine_bc_test
}  // namespace quelm::test
