/*
 * Lays arcs as node chains in the global model and checks the stored nodes, the chain counts and
 * the end positions written back through the arguments. Most checks read the nodes in key order,
 * which is the order of laying, and compare their angles or distances with values worked out from
 * equal steps. Because the model is global, a test that lays several independent arcs resets it
 * between them. The later tests cover the contour-only mode, which captures arcs instead of
 * storing nodes, and the functions that only compute points.
 */
#include "model/chains/ndchn_arc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/draw/dxf_entities.h"
#include "model/db/db_points_lines.h"
#include "model/ndchn_test_helpers.h"

namespace quelm::model {
namespace {

using test::chains;
using test::node_coords;

// Radians per degree: multiply to pass an angle in, divide to read one back.
constexpr float kDeg = 0.017453292f;

// Angles of the stored nodes in degrees (0..360), in key order.
std::vector<float> node_degrees() {
  std::vector<float> out;
  for (const auto& p : node_coords()) {
    float a = std::atan2(p.y, p.x) / kDeg;
    // atan2 gives -180 to 180, so -90 becomes 270. The small tolerance keeps a start node at
    // -0.00001 degrees near 0 instead of moving it to 360.
    if (a < -1e-3f) a += 360.0f;
    out.push_back(a);
  }
  return out;
}

void expect_degrees(const std::vector<float>& expected) {
  auto got = node_degrees();
  // The sizes must agree before the loop, which indexes both lists by the length of one.
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-3f) << i;
}

// Five nodes make four steps, 90 / 4 = 22.5 degrees.
TEST(ArcChain, QuarterArcAboutTheOriginAsCentre) {
  float r2 = 0.5f, phi2 = 90.0f * kDeg;
  ndchn_arc(0.5f, 0.0f, r2, phi2, 0.0f, 0.0f, 0.5f, 5, 0.0f);
  expect_degrees({0.0f, 22.5f, 45.0f, 67.5f, 90.0f});
  for (const auto& p : node_coords()) EXPECT_NEAR(std::hypot(p.x, p.y), 0.5f, 1e-6f);
}

// The end at -90 degrees is reached by a sweep of 270 degrees, in steps of 270 / 4 = 67.5, not by
// going back 90.
TEST(ArcChain, RunsCounterClockwiseAlsoWhenTheOtherWayIsShorter) {
  float r2 = 0.5f, phi2 = -90.0f * kDeg;
  ndchn_arc(0.5f, 0.0f, r2, phi2, 0.0f, 0.0f, 0.5f, 5, 0.0f);
  expect_degrees({0.0f, 67.5f, 135.0f, 202.5f, 270.0f});
}

// The end angle is given as 360 and not 0, which tells a full circle from coincident ends. The end
// handed back is the start itself, with angle 0.
TEST(ArcChain, SamePointWithAnotherAngleIsAFullCircle) {
  float r2 = 0.5f, phi2 = 360.0f * kDeg;
  ndchn_arc(0.5f, 0.0f, r2, phi2, 0.0f, 0.0f, 0.5f, 5, 0.0f);
  EXPECT_EQ(get_numnd(), 4);  // the last node closes onto the first
  EXPECT_EQ(get_numnc(), 4);
  EXPECT_EQ(r2, 0.5f);
  EXPECT_EQ(phi2, 0.0f);
}

TEST(ArcChain, CoincidentEndsLayNothing) {
  // The offsets are too small to count as a distance but large enough to change the float, so the
  // exact comparisons below show that the end was overwritten with the start.
  float r2 = 0.5f + 1e-7f, phi2 = 1e-7f;
  ndchn_arc(0.5f, 0.0f, r2, phi2, 0.0f, 0.0f, 0.5f, 5, 0.0f);
  EXPECT_EQ(get_numnd(), 0);
  EXPECT_EQ(r2, 0.5f);
  EXPECT_EQ(phi2, 0.0f);
}

TEST(ArcChain, RadiusZeroOrCountTwoLaysTheChordBetweenTheTurnedEnds) {
  for (auto [radius, count] : {std::pair{0.0f, 9}, std::pair{0.5f, 2}}) {
    quelm::reset_state();
    float r2 = 0.5f, phi2 = 90.0f * kDeg;
    // The turn of 90 degrees applies to both ends: (0.5, 0) goes to (0, 0.5) and (0, 0.5) to
    // (-0.5, 0). With radius 0 the count of 9 has no effect.
    ndchn_arc(0.5f, 0.0f, r2, phi2, 0.0f, 0.0f, radius, count, 90.0f * kDeg);
    auto p = node_coords();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_NEAR(p[0].x, 0.0f, 1e-6f);
    EXPECT_NEAR(p[0].y, 0.5f, 1e-6f);
    EXPECT_NEAR(p[1].x, -0.5f, 1e-6f);
    EXPECT_NEAR(p[1].y, 0.0f, 1e-6f);
  }
}

TEST(ArcChain, AboutAnOffCentreTheDistanceStepsAsASpiral) {
  // Centre (0.5, 0); start at distance 0.1 (0.6, 0), end at distance 0.3 (0.5, 0.3).
  float r2 = std::hypot(0.5f, 0.3f), phi2 = std::atan2(0.3f, 0.5f);
  // Seen from the centre the sweep is 90 degrees, so the middle of three nodes lies at 45 degrees
  // and at (0.1 + 0.3) / 2 = 0.2. The radius argument 1.0 does not enter this distance.
  ndchn_arc(0.6f, 0.0f, r2, phi2, 0.5f, 0.0f, 1.0f, 3, 0.0f);
  auto p = node_coords();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_NEAR(std::hypot(p[1].x - 0.5f, p[1].y), 0.2f, 1e-6f);
  EXPECT_NEAR(std::atan2(p[1].y, p[1].x - 0.5f), 45.0f * kDeg, 1e-6f);
}

TEST(ArcChain, CountsAboveTheLimitAreCut) {
  // A sweep of 300 degrees does not close, so no node is lost to the start and the node count
  // equals the limit.
  float r2 = 0.9f, phi2 = 300.0f * kDeg;
  ndchn_arc(0.9f, 0.0f, r2, phi2, 0.0f, 0.0f, 0.9f, 3000, 0.0f);
  EXPECT_EQ(get_numnd(), kMaxArcNodes);
}

TEST(SlotArc, ReturnsThePositionsOfTheNodesNextToTheEnds) {
  struct Case {
    int count;
    float first_deg, last_deg;  // of nodes 1 + k and n - k
  };
  // k depends on the count. Ten nodes step by 10 degrees and k is 2, giving 20 and 70; four step
  // by 30 and k is 1; with two nodes k is 0 and the ends come back.
  const Case cases[] = {{10, 20.0f, 70.0f}, {4, 30.0f, 60.0f}, {2, 0.0f, 90.0f}};
  for (const Case& c : cases) {
    quelm::reset_state();
    float r1 = 0.5f, phi1 = 0.0f, r2 = 0.5f, phi2 = 90.0f * kDeg;
    // The nodes are laid turned by 30 degrees, but the positions handed back do not contain the
    // turn: the first row expects 20, not 50.
    ndchn_slot_arc(r1, phi1, r2, phi2, 0.0f, 0.0f, 0.5f, c.count, 30.0f * kDeg);
    EXPECT_EQ(get_numnd(), c.count);
    EXPECT_NEAR(r1, 0.5f, 1e-6f);
    EXPECT_NEAR(phi1, c.first_deg * kDeg, 1e-5f) << c.count;
    EXPECT_NEAR(r2, 0.5f, 1e-6f);
    EXPECT_NEAR(phi2, c.last_deg * kDeg, 1e-5f) << c.count;
  }
}

TEST(SlotArc, InnerNodesApproachTheRadiusArgument) {
  float r1 = 0.5f, phi1 = 0.0f, r2 = 0.5f, phi2 = 90.0f * kDeg;
  ndchn_slot_arc(r1, phi1, r2, phi2, 0.0f, 0.0f, 0.7f, 5, 0.0f);
  auto p = node_coords();
  ASSERT_EQ(p.size(), 5u);
  // The distance grows from 0.5 towards 0.7 by 0.2 / 4 per step, so the fourth node is at 0.5 + 3
  // * 0.05 = 0.65.
  EXPECT_NEAR(std::hypot(p[3].x, p[3].y), 0.65f, 1e-6f);
  EXPECT_NEAR(std::hypot(p[4].x, p[4].y), 0.5f, 1e-6f);  // the end is still the given point
}

// The first three steps are a third, a third and a half of the nominal one. The five remaining
// steps share what is left, so the chain still ends at 60 degrees.
TEST(FineStartArc, LaysTwoMoreNodesWithRefinedFirstSteps) {
  float r2 = 0.5f, phi2 = 60.0f * kDeg;
  EXPECT_EQ(ndchn_arc_fine_start(0.5f, 0.0f, r2, phi2, 0.0f, 0.0f, 0.5f, 7, 0.0f), 0);
  // Nominal step 10 degrees: 0, 3.33, 6.67, 11.67, then 48.33 / 5 per step.
  expect_degrees({0.0f, 10.0f / 3.0f, 20.0f / 3.0f, 35.0f / 3.0f, 21.333334f, 31.0f, 40.666668f,
                  50.333336f, 60.0f});
}

TEST(FineStartArc, TooFewNodesAreRaisedToThreeWithAStatus) {
  testing::internal::CaptureStderr();
  // With two nodes the nominal step would be 60 degrees, and the refined steps 20 + 20 + 30 = 70
  // would pass the end. With three it is 30, giving 0, 10, 20, 35 and 60.
  EXPECT_EQ(ndchn_arc_fine_start(0.5f, 0.0f, 0.5f, 60.0f * kDeg, 0.0f, 0.0f, 0.5f, 2, 0.0f), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("node count raised to 3"),
            std::string::npos);
  // The chain does not fold back: every node lies further round than the one before.
  auto deg = node_degrees();
  ASSERT_EQ(deg.size(), 5u);
  for (std::size_t i = 1; i < deg.size(); ++i) EXPECT_GT(deg[i], deg[i - 1]);
}

TEST(ArcAboutOrigin, SweepsCounterClockwiseRadialAndChord) {
  {
    float r1 = 0.5f, p1 = 0.0f, r2 = 0.5f, p2 = -90.0f * kDeg;
    ndchn_arc_center(r1, p1, r2, p2, 4, 0.0f);
    expect_degrees({0.0f, 90.0f, 180.0f, 270.0f});
  }
  quelm::reset_state();
  {
    // Equal angles with different radii are a radial line, not a full circle: all five nodes keep
    // the angle 0.5.
    float r1 = 0.5f, p1 = 0.5f, r2 = 0.9f, p2 = 0.5f;
    ndchn_arc_center(r1, p1, r2, p2, 5, 0.0f);
    auto p = node_coords();
    ASSERT_EQ(p.size(), 5u);
    for (const auto& q : p) EXPECT_NEAR(std::atan2(q.y, q.x), 0.5f, 1e-6f);
  }
  quelm::reset_state();
  {
    float r1 = 0.5f, p1 = 0.0f, r2 = 0.5f, p2 = 90.0f * kDeg;
    ndchn_arc_center(r1, p1, r2, p2, 2, 0.0f);
    EXPECT_EQ(get_numnd(), 2);
    EXPECT_EQ(get_numnc(), 1);
  }
}

TEST(ArcAboutOrigin, CoincidentEndsSetTheEndToTheStart) {
  // A difference of 1e-6 in radius and angle still counts as the same point.
  float r1 = 0.5f, p1 = 0.3f, r2 = 0.5f + 1e-6f, p2 = 0.3f + 1e-6f;
  ndchn_arc_center(r1, p1, r2, p2, 5, 0.0f);
  EXPECT_EQ(get_numnd(), 0);
  EXPECT_EQ(r2, 0.5f);
  EXPECT_EQ(p2, 0.3f);
}

TEST(ArcChain, ContourOnlyModeChangesNothingAndCapturesOneArc) {
  // With node laying off and capture on, each call must add one arc entity, not a segment per
  // step, and leave nodes and points at zero.
  control().ndchn_with_nodes = 0;
  model::dxf_capture().dxf_capture_on = 1;
  model::dxf_capture().capacity = model::kMaxDxfEntities;
  float r2 = 0.5f, phi2 = 90.0f * kDeg;
  ndchn_arc(0.5f, 0.0f, r2, phi2, 0.0f, 0.0f, 0.5f, 9, 0.0f);
  float r1 = 0.7f, p1 = 0.0f, r3 = 0.7f, p3 = 0.0f;
  // The end angle must differ from the start, or the ends would coincide and there would be no arc
  // to capture.
  p3 = 1.0f;
  ndchn_arc_center(r1, p1, r3, p3, 9, 0.0f);
  EXPECT_EQ(get_numnd(), 0);
  EXPECT_EQ(get_numpt(), 0);
  const auto& e = model::dxf_capture().entities;
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].kind, 'A');
  EXPECT_NEAR(e[0].v[2], 0.5, 1e-6);  // radius
  EXPECT_NEAR(e[0].v[3], 0.0, 1e-4);  // from 0 degrees
  EXPECT_NEAR(e[0].v[4], 90.0, 1e-4);
  EXPECT_EQ(e[1].kind, 'A');
  EXPECT_NEAR(e[1].v[2], 0.7, 1e-6);
}

TEST(ArcPolyline, DrawsAtMost499Points) {
  std::array<float, kMaxArcDrawPoints> xs{}, ys{};
  // A count above the limit is cut, while a count of 1 or a radius of 0 gives no points at all;
  // ndchn_arc lays the chord for radius 0.
  EXPECT_EQ(arc_nodes_points(1, 0, 1, 1, 0, 0, 1, 1000, 0, xs, ys), 499);
  EXPECT_EQ(arc_nodes_points(1, 0, 1, 1, 0, 0, 1, 1, 0, xs, ys), 0);
  EXPECT_EQ(arc_nodes_points(1, 0, 1, 1, 0, 0, 0, 10, 0, xs, ys), 0);
  // Coincident directions: no full turn, a single segment.
  EXPECT_EQ(arc_nodes_points(1, 0.5f, 2, 0.5f, 0, 0, 1, 2, 0, xs, ys), 2);
}

TEST(ArcFirstNode, UsesThePlainDifferenceOfTheDirections) {
  float x, y;
  // The plain difference is -170 - 170 = -340 degrees, so half of it leads from 170 to 0 and the
  // node is (1, 0). The short way over 180 would give (-1, 0).
  arc_first_node(1.0f, 170.0f * kDeg, 1.0f, -170.0f * kDeg, 0.0f, 0.0f, 1.0f, x, y, 3);
  EXPECT_NEAR(x, 1.0f, 1e-5f);
  EXPECT_NEAR(y, 0.0f, 1e-5f);
  // Equal directions leave no step to take, and the output is set to (0, 0), replacing the values
  // of the call before.
  arc_first_node(1.0f, 0.3f, 1.0f, 0.3f, 0.0f, 0.0f, 1.0f, x, y, 3);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
}

}  // namespace
}  // namespace quelm::model
