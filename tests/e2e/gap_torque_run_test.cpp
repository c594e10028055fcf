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

// The front generator fills each region from its boundary nodes: the tooth tips between the
// fine bore circle and the tip arcs 1 mm behind it are meshed as coarse as their own chains.
// The model lays its tips at the stator's 1.5 S; create_mesh divides those that are short
// against their distance to the chains they do not meet towards the distance of the bore they
// meet. With every chain of the tips at the gap's node distance (tip_node_scale 0.3) the peak
// converges faster still where the arcs over wide openings stay coarse. The M330 machine
// against the 17.51 N m/m that the fine tips give at 34,000 nodes: the default mesh of about
// 5,800 nodes within 3.1 per cent (6.6 before the tips were sized), the fine tips 5.5 at 3,900;
// the linear machine with openings of 8 degrees against the independent structured-grid
// solution of tests/qsl/polar_grid_machine.h at 830,000 nodes, -4.98 N m/m: the default mesh
// 7.4 per cent (19 before), the fine tips 0.7.
TEST(GapTorqueRun, FineToothTipChainsGiveASmallerErrorWithFewerNodes) {
  struct Machine {
    const char* name;
    const char* setup;
    double reference;
    double default_error;  // the most the default mesh may be off, a share of the reference
    bool tips_nearer;      // the fine tips nearer the reference than the default mesh
  };
  const Machine machines[] = {
      {"M330", "", 17.51, 0.04, false},
      {"linear", "linear_iron_mu = 1000\nslot_open_half = 4", -4.98, 0.09, true},
  };
  const std::string model = std::string(QUELM_SOURCE_DIR) + "/bench/models/spm4_12_gap.qsl";
  for (const Machine& m : machines) {
    ScratchDir dir;
    const ExampleRun run = run_script(dir, "gap_torque_tips.qsl", std::string(m.setup) + R"(
local model = ")" + model + R"("
for _, r in ipairs({{"1.25", nil, "default"}, {"1.5", 0.3, "tips"}}) do
  tip_node_scale = r[2]
  arg = {[0] = model, r[1], "7.5"}
  dofile(model)
  lay_chains()
  mesh()
  solve()
  local mean = evaluate()
  printf("torque %s: %.5f", r[3], mean)
  printf("nodes %s: %d", r[3], get_mod_data("num_nodes"))
  close_model()
end
)");
    ASSERT_EQ(run.result.status, 0) << m.name << run.result.err << run.log;
    const double nodes_default = printed(run.log, "nodes default: ");
    const double nodes_tips = printed(run.log, "nodes tips: ");
    const double error_default = std::fabs(printed(run.log, "torque default: ") - m.reference);
    const double error_tips = std::fabs(printed(run.log, "torque tips: ") - m.reference);
    EXPECT_LT(nodes_tips, 0.8 * nodes_default) << m.name << run.log;
    EXPECT_LT(error_default, m.default_error * std::fabs(m.reference)) << m.name << run.log;
    if (m.tips_nearer) {
      EXPECT_LT(error_tips, 0.9 * error_default) << m.name << run.log;
    }
    EXPECT_LT(error_tips, 0.07 * std::fabs(m.reference)) << m.name << run.log;
  }
}

}  // namespace
}  // namespace quelm::test
