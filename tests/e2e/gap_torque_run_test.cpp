// The cogging torque of the four-pole, twelve-slot surface-magnet machine of
// bench/models/spm4_12_gap.qsl, whose air gap is meshed by create_mesh() in one piece, taken on
// nine circles across the gap, each as three arcs. At 0 degrees the machine is mirror-symmetric
// and has no torque, and 22.5 degrees mirrors 7.5 degrees: T(22.5) = -T(7.5). (When the arcs
// counted the elements where they meet twice, the machine showed a torque of about 1.4 N m/m
// at 0 degrees and the two mirrored positions differed by 2.5 N m/m, 15 per cent of the peak.)
// The coarsest mesh of the machine, about 3,400 nodes, keeps the run short.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "example_runs.h"

namespace quelm::test {
namespace {

TEST(GapTorqueRun, FreeMeshedGapHasNoTorqueAtTheSymmetricPositionAndMirroredPositionsAgree) {
  ScratchDir dir;
  const std::string model = std::string(QUELM_SOURCE_DIR) + "/bench/models/spm4_12_gap.qsl";
  const ExampleRun run = run_script(dir, "gap_torque.qsl", R"(
local model = ")" + model + R"("
for _, angle in ipairs({0, 7.5, 22.5}) do
  arg = {[0] = model, "1.5", tostring(angle)}
  dofile(model)
  lay_chains()
  mesh()
  solve()
  local mean, low, high = evaluate()
  printf("torque %g: %.5f", angle, mean)
  printf("circles %g: %.5f", angle, high - low)
  close_model()
end
)");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  const double t0 = printed(run.log, "torque 0: "), t7 = printed(run.log, "torque 7.5: ");
  const double t22 = printed(run.log, "torque 22.5: ");
  ASSERT_GT(t7, 10.0) << run.log;  // the cogging peak is about 17 N m/m
  EXPECT_LT(std::fabs(t0), 0.02 * t7) << run.log;
  EXPECT_LT(std::fabs(t7 + t22), 0.02 * t7) << run.log;
  // the nine circles of the coarsest mesh lie within about a tenth of the torque
  EXPECT_LT(printed(run.log, "circles 7.5: "), 0.12 * t7) << run.log;
}

}  // namespace
}  // namespace quelm::test
