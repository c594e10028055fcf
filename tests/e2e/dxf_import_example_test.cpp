// The C-core imported from its DXF drawing: the same gap field as the core built from
// node-chain commands, and near the linear estimate of the magnetic circuit.
#include <gtest/gtest.h>

#include <cmath>

#include "example_runs.h"

namespace quelm::test {
namespace {

TEST(DxfImportExample, TheDrawnCoreGivesTheGapFieldOfTheScriptedOne) {
  ScratchDir drawn_dir, scripted_dir;
  const ExampleRun drawn = run_example(drawn_dir, "dxf_import.qsl");
  ASSERT_EQ(drawn.result.status, 0) << drawn.result.err << drawn.log;
  const ExampleRun scripted = run_example(scripted_dir, "c_core.qsl");
  ASSERT_EQ(scripted.result.status, 0) << scripted.result.err << scripted.log;
  const double b_drawn = printed(drawn.log, "Gap flux density");
  const double b_scripted = printed(scripted.log, "Gap flux density");
  EXPECT_NEAR(b_drawn, b_scripted, 0.03 * b_scripted) << drawn.log;
  const double linear = 4e-7 * 3.14159265358979 * 100 * 12 / 0.002;  // 0.754 T
  EXPECT_NEAR(printed(drawn.log, "Linear estimate mu0 N I / g"), linear, 1e-3);
  EXPECT_NEAR(b_drawn, linear, 0.05 * linear) << drawn.log;
}

}  // namespace
}  // namespace quelm::test
