// The coaxial coil of tests/e2e/ts_rl.qsl, built and saved by the program in batch mode: the
// model file of the time-step tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "example_runs.h"
#include "support/test_support.h"

namespace quelm::test {
namespace ts_rl_model_test {
namespace {

TEST(TsRlModel, BatchRunBuildsAndSavesTheCoaxialCoil) {
  ScratchDir dir;
  const std::string text = read_file(std::string(source_dir()) + "/tests/e2e/ts_rl.qsl");
  const ExampleRun run = run_script(dir, "ts_rl.qsl", text);
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  EXPECT_GT(printed(run.log, "Elements"), 100.0) << run.log;
  EXPECT_EQ(printed(run.log, "Winding key"), 1.0) << run.log;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "ts_rl.I7")) << run.log;
}

}  // namespace
}  // namespace ts_rl_model_test
}  // namespace quelm::test
