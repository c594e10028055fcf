// The cogging torque of the four-pole, twelve-slot surface-magnet machine of
// bench/models/spm4_12_gap.qsl, whose air gap is meshed by create_mesh() in one piece, taken on
// nine circles across the gap, each as three arcs. At 0 degrees the machine is mirror-symmetric
// and has no torque, and 22.5 degrees mirrors 7.5 degrees: T(22.5) = -T(7.5). (When the arcs
// counted the elements where they meet twice, the machine showed a torque of about 1.4 N m/m
// at 0 degrees and the two mirrored positions differed by 2.5 N m/m, 15 per cent of the peak.)
// The meshes of about 1,300, 3,400 and 5,300 nodes keep the run short; the reference is the
// mesh of about 33,000 nodes (the benchmark's), where T(7.5) = 17.48 and T(22.5) = -17.32 N m/m.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "example_runs.h"

namespace quelm::test {
namespace {

constexpr double kReferencePeak = 17.40;  // the mean of T(7.5) and -T(22.5) at 33,000 nodes

TEST(GapTorqueRun, FreeMeshedGapHasNoTorqueAtTheSymmetricPositionAndConvergesOnRefinement) {
  ScratchDir dir;
  const std::string model = std::string(QUELM_SOURCE_DIR) + "/bench/models/spm4_12_gap.qsl";
  const ExampleRun run = run_script(dir, "gap_torque.qsl", R"(
local model = ")" + model + R"("
local runs = {{"2.5", 7.5}, {"1.5", 0}, {"1.5", 7.5}, {"1.5", 22.5}, {"1.25", 7.5}}
for _, r in ipairs(runs) do
  arg = {[0] = model, r[1], tostring(r[2])}
  dofile(model)
  lay_chains()
  mesh()
  solve()
  local mean, low, high = evaluate()
  printf("torque %s %g: %.5f", r[1], r[2], mean)
  printf("circles %s %g: %.5f", r[1], r[2], high - low)
  close_model()
end
)");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  const double t0 = printed(run.log, "torque 1.5 0: "), t7 = printed(run.log, "torque 1.5 7.5: ");
  const double t22 = printed(run.log, "torque 1.5 22.5: ");
  ASSERT_GT(t7, 10.0) << run.log;
  EXPECT_LT(std::fabs(t0), 0.02 * t7) << run.log;
  EXPECT_LT(std::fabs(t7 + t22), 0.02 * t7) << run.log;
  // the nine circles of a coarse mesh lie within about a tenth of the torque
  EXPECT_LT(printed(run.log, "circles 1.5 7.5: "), 0.12 * t7) << run.log;
  // The error of the peak falls with every refinement (about 25, 11 and 1 per cent), and the
  // mesh of about 5,000 nodes is within 15 per cent.
  const double coarse = std::fabs(printed(run.log, "torque 2.5 7.5: ") - kReferencePeak);
  const double middle = std::fabs(t7 - kReferencePeak);
  const double fine = std::fabs(printed(run.log, "torque 1.25 7.5: ") - kReferencePeak);
  EXPECT_LT(middle, coarse) << run.log;
  EXPECT_LT(fine, middle) << run.log;
  EXPECT_LT(fine, 0.15 * kReferencePeak) << run.log;
}

}  // namespace
}  // namespace quelm::test
