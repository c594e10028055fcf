// A nonlinear solution that its pass limit ends before it converged keeps its field, as the
// solution's stopping rule has it, but says so: a warning with the pass count and the change
// reached, the status as the command's second result, and a batch run that fails.
#include <gtest/gtest.h>

#include <string>

#include "example_runs.h"

namespace quelm::test {
namespace {

// The C-core example at 60 A, saturated, with the pass limit of the solution given.
std::string saturated_c_core(int maxit) {
  std::string script = read_file(std::string(QUELM_SOURCE_DIR) + "/examples/c_core.qsl");
  auto replace = [&](const std::string& from, const std::string& to) {
    script.replace(script.find(from), from.size(), to);
  };
  replace("local turns, current = 100, 12", "local turns, current = 100, 60");
  replace("local passes = calc_field_single({maxit = 300,",
          "local passes, limit = calc_field_single({maxit = " + std::to_string(maxit) + ",");
  replace("printf(\"Nonlinear passes", "printf(\"Limit status %d\", limit)\nprintf(\"Nonlinear passes");
  return script;
}

TEST(PassLimit, ASolutionEndedByItsPassLimitWarnsAndFailsTheBatchRun) {
  ScratchDir dir;
  write_file(dir.file("M330.MC"),
             read_file(std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC"));
  const ExampleRun run = run_script(dir, "c_core.qsl", saturated_c_core(3));
  EXPECT_NE(run.result.status, 0) << run.log;
  const std::string warning = printed_line(run.log, "WARNING: calc_field_single(), ");
  EXPECT_NE(warning.find("stopped at its pass limit: 3 passes, permeability change "),
            std::string::npos)
      << run.log;
  EXPECT_NE(run.result.err.find(warning), std::string::npos) << run.result.err;
  EXPECT_EQ(printed(run.log, "Limit status"), 311.0) << run.log;
  // The field of the third pass stands: far above the converged 1.4 T.
  EXPECT_GT(printed(run.log, "Gap flux density"), 2.5) << run.log;
}

TEST(PassLimit, ASolutionThatConvergesBeforeItsLimitSaysNothing) {
  ScratchDir dir;
  write_file(dir.file("M330.MC"),
             read_file(std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC"));
  const ExampleRun run = run_script(dir, "c_core.qsl", saturated_c_core(300));
  EXPECT_EQ(run.result.status, 0) << run.result.err << run.log;
  EXPECT_EQ(run.log.find("WARNING"), std::string::npos) << run.log;
  EXPECT_EQ(printed(run.log, "Limit status"), 0.0) << run.log;
  EXPECT_LT(printed(run.log, "Gap flux density"), 1.6) << run.log;
}

}  // namespace
}  // namespace quelm::test
