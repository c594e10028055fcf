/*
 * Lays chains with the unevenly spaced chain routines and compares the nodes they leave in the
 * model with positions worked out by hand. The routines return little themselves, so the checks
 * read the shared model back through node_xs, node_coords and get_numnd. That model and the
 * control flags are global, which is why reset_state() stands between cases laid within one test.
 * Several routines take the end point, the count or the last interval by reference, and the tests
 * also check what is written back there.
 */
#include "model/chains/ndchn_variants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "base/numbers.h"
#include "model/chains/ndchn_graded.h"
#include "model/ndchn_test_helpers.h"

namespace quelm::model {
namespace {

using test::node_coords;
using test::node_xs;

// Compares the x values of the nodes in the model with the expected ones, in order. The size is
// asserted first because the loop indexes both lists; a failed assertion leaves this helper only,
// not the calling test. The tolerance applies to x, while y must stay within 1e-6 of the axis.
void expect_xs(const std::vector<float>& expected, float tol = 1e-6f) {
  auto got = node_xs();
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], tol) << i;
  for (const auto& p : node_coords()) EXPECT_NEAR(p.y, 0.0f, 1e-6f);
}

TEST(HalfEndsChain, HalfIntervalsAtBothEnds) {
  // A count of 4 gives the unit step 1 / (4 - 1) = 1/3, with half of it, 1/6, at either end: 1/6 +
  // 1/3 + 1/3 + 1/6 = 1, so five nodes. Counts 3 and 2 do not follow that pattern: they give the
  // midpoint chain and the two ends alone.
  const std::pair<int, std::vector<float>> cases[] = {
      {4, {0.0f, 1.0f / 6.0f, 0.5f, 5.0f / 6.0f, 1.0f}},
      {3, {0.0f, 0.5f, 1.0f}},
      {2, {0.0f, 1.0f}},
  };
  for (const auto& [count, xs] : cases) {
    quelm::reset_state();
    ndchn_line_half_ends(0.0f, 0.0f, 1.0f, 0.0f, count, 0.0f);
    expect_xs(xs);
  }
}

// The first interval is half of 1 / (count - 1) and the rest is divided evenly. For count 4 that
// is 1/6, then 5/6 in two steps of 5/12, which puts the third node at 7/12. Count 2 still gets a
// node at 0.5, so three nodes are laid although 2 is written back.
TEST(HalfFirstChain, HalfFirstIntervalAndTheCountWrittenBack) {
  struct Case {
    int count, count_out;
    std::vector<float> xs;
  };
  const Case cases[] = {
      {4, 4, {0.0f, 1.0f / 6.0f, 7.0f / 12.0f, 1.0f}},
      {3, 3, {0.0f, 0.25f, 1.0f}},
      {2, 2, {0.0f, 0.5f, 1.0f}},
  };
  for (const Case& c : cases) {
    quelm::reset_state();
    int count = c.count;
    ndchn_line_half_first(0.0f, 0.0f, 1.0f, 0.0f, count, 0.0f);
    EXPECT_EQ(count, c.count_out);
    expect_xs(c.xs);
  }
  quelm::reset_state();
  // A count that is too large is cut to 499, and the caller learns this through the reference
  // argument.
  int count = 600;
  ndchn_line_half_first(0.0f, 0.0f, 1.0f, 0.0f, count, 0.0f);
  EXPECT_EQ(count, 499);
  EXPECT_EQ(get_numnd(), 499);
}

// The half interval comes on top of the count's own intervals: half of 1/2 is 0.25, and the
// remaining 0.75 is laid in two steps of 0.375, giving four nodes for a count of 3.
TEST(HalfFirstExtraChain, OneMoreNodeThanTheCount) {
  ndchn_line_half_first_extra(0.0f, 0.0f, 1.0f, 0.0f, 3, 0.0f);
  expect_xs({0.0f, 0.25f, 0.625f, 1.0f});
}

// The first step is 1 / (11 - 1) = 0.1 and each following step is 1.2 times the one before. After
// 0.74416 the next step of 0.248832 would reach 0.992992, almost at the end; the last inner node
// goes to (0.74416 + 1) / 2 = 0.87208 instead. The count of 11 thus sets the first step, not the
// number of nodes, which is 8.
TEST(GradedChain, StepsGrowByOnePointTwoAndTheLastNodeIsPutHalfWay) {
  float x2 = 1.0f, y2 = 0.0f;
  ndchn_graded_line(0.0f, 0.0f, x2, y2, 11, 0.0f);
  expect_xs({0.0f, 0.1f, 0.22f, 0.364f, 0.5368f, 0.74416f, 0.87208f, 1.0f});
  float last = -1.0f;
  ndchn_graded_last(0.0f, 0.0f, 1.0f, 0.0f, 11, 0.0f, last);
  EXPECT_NEAR(last, 0.12792f, 1e-6f);
  EXPECT_EQ(get_numnd(), 8);  // nothing stored by the last-interval routine
  graded_last_interval(0.0f, 0.0f, 1.0f, 0.0f, 11, last);
  EXPECT_NEAR(last, 0.12792f, 1e-6f);
}

TEST(GradedChain, ShortChainsGetTheMidpoint) {
  float x2 = 1.0f, y2 = 0.0f;
  ndchn_graded_line(0.0f, 0.0f, x2, y2, 3, 0.0f);
  expect_xs({0.0f, 0.5f, 1.0f});
  float last = 0.0f;
  graded_last_interval(0.0f, 0.0f, 1.0f, 0.0f, 3, last);
  EXPECT_FLOAT_EQ(last, 0.5f);
  // With a count of 2 there is no inner node, so the last interval is the whole length.
  graded_last_interval(0.0f, 0.0f, 1.0f, 0.0f, 2, last);
  EXPECT_FLOAT_EQ(last, 1.0f);
}

TEST(GradedChain, CoincidentEndsCollapseTheEnd) {
  // The offset is too small to make a chain but large enough to give a float different from 0.5,
  // so the exact comparison below proves that x2 was overwritten with the start value.
  float x2 = 0.5f + 1e-7f, y2 = 0.5f;
  ndchn_graded_line(0.5f, 0.5f, x2, y2, 5, 0.0f);
  EXPECT_EQ(x2, 0.5f);
  EXPECT_EQ(get_numnd(), 0);
}

// The two routines differ without nodes: ndchn_graded_last leaves the caller's value alone, while
// graded_last_interval returns the full length.
TEST(GradedChain, ContourOnlyKeepsThePresetLastInterval) {
  control().ndchn_with_nodes = 0;
  float last = 0.004f;
  ndchn_graded_last(0.0f, 0.0f, 1.0f, 0.0f, 11, 0.0f, last);
  EXPECT_EQ(last, 0.004f);
  graded_last_interval(0.0f, 0.0f, 1.0f, 0.0f, 11, last);
  EXPECT_EQ(last, 1.0f);
}

TEST(TwoSidedGradedChain, SplitsTheCountAndMeetsAtTheSplitPoint) {
  ndchn_graded_two_sided(0.0f, 0.0f, 1.0f, 0.0f, 0.01f, 0.03f, 10, 0.0f);
  // k1 = NINT(7.5) = 8 nodes up to 0.75, k2 = 2 nodes from the end: one shared node.
  EXPECT_EQ(get_numnd(), 9);
  // The split lies at 0.03 / (0.01 + 0.03) = 0.75, so the side with the finer first step gets the
  // longer part and more of the nodes.
  EXPECT_NE(test::node_at(0.75f, 0.0f), 0);
  auto xs = node_xs();
  // The ratio found fills the span at least: the first step is first1 or a little shorter.
  EXPECT_LE(xs[1], 0.01f);
  EXPECT_GT(xs[1], 0.005f);
}

TEST(TwoSidedGradedChain, WithoutFirstStepsLaysTheUniformChain) {
  ndchn_graded_two_sided(0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 5, 0.0f);
  expect_xs({0.0f, 0.25f, 0.5f, 0.75f, 1.0f});
}

// The turn is about the origin, not about the chain's start: the start (0.2, 0) must itself land
// on the y axis, which a turn about the start would leave at x = 0.2.
TEST(ShapedChains, QuarterTurnTurnsEveryNode) {
  int count = 4;
  ndchn_line_half_first(0.2f, 0.0f, 0.8f, 0.0f, count, 1.5707964f);
  for (const auto& p : node_coords()) EXPECT_NEAR(p.x, 0.0f, 1e-6f);
  EXPECT_NEAR(node_coords().back().y, 0.8f, 1e-6f);
  quelm::reset_state();
  ndchn_line_half_ends(0.2f, 0.0f, 0.8f, 0.0f, 4, 1.5707964f);
  for (const auto& p : node_coords()) EXPECT_NEAR(p.x, 0.0f, 1e-6f);
  quelm::reset_state();
  float x2 = 0.8f, y2 = 0.0f;
  ndchn_graded_line(0.2f, 0.0f, x2, y2, 6, 1.5707964f);
  for (const auto& p : node_coords()) EXPECT_NEAR(p.x, 0.0f, 1e-6f);
  quelm::reset_state();
  ndchn_line_graded(0.2f, 0.0f, x2, y2, 0.05f, 6, 1.5707964f);
  for (const auto& p : node_coords()) EXPECT_NEAR(p.x, 0.0f, 1e-6f);
}

TEST(DividedQuad, StripsCentresAndCountsWrittenBack) {
  std::vector<float> xq{0.0f, 0.4f, 0.4f, 0.0f}, yq{0.0f, 0.0f, 0.2f, 0.2f};
  std::vector<float> xtab(kStripRows * kMaxStrips, 0.0f), ytab(kStripRows * kMaxStrips, 0.0f);
  // The tables hold one column of kStripRows cells for each strip. The call works on row 2,
  // counted from 1, hence the offset 1 in the cell index and counts[1] for its count.
  std::vector<int> counts{0, 4};
  testing::internal::CaptureStderr();
  ndchn_divided_quad(xq, yq, xtab, ytab, 2, 0.1f, counts, 0.0f);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(counts[1], 4);
  for (int i = 1; i <= 4; ++i) {
    const auto cell = static_cast<std::size_t>(1 + kStripRows * (i - 1));
    EXPECT_NEAR(xtab[cell], 0.1f * static_cast<float>(i) - 0.05f, 1e-6f);
    EXPECT_NEAR(ytab[cell], 0.1f, 1e-6f);
  }
  // Five cross chains of 5 nodes (distance 0.05 over 0.2), sides of 2 nodes: 25 nodes.
  EXPECT_EQ(get_numnd(), 25);
  // Row 1 this time: a request for 12 strips comes back as 10.
  counts = {12, 0};
  quelm::reset_state();
  testing::internal::CaptureStderr();
  ndchn_divided_quad(xq, yq, xtab, ytab, 1, 0.1f, counts, 0.0f);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(counts[0], 10);
  quelm::reset_state();
  counts = {0, 0};
  ndchn_divided_quad(xq, yq, xtab, ytab, 1, 0.1f, counts, 0.0f);
  EXPECT_EQ(counts[0], 0);
  EXPECT_EQ(get_numnd(), 5);  // only the first cross chain
}

TEST(GradedStepRatio, FillsTheLineAndIsBounded) {
  // First step larger than L / (n - 1): the ratio stays 1.001.
  EXPECT_FLOAT_EQ(graded_step_ratio(5, 0.5f, 1.0f), 1.001f);
  // Ten nodes have nine steps. The expression below is the geometric sum 0.01 (q^9 - 1) / (q - 1),
  // written with q^10 - q over an extra factor q; it must reach the length 1.
  const float q = graded_step_ratio(10, 0.01f, 1.0f);
  const float span = 0.01f * (std::pow(q, 10.0f) - q) / ((q - 1.0f) * q);
  EXPECT_GE(span, 1.0f);
  EXPECT_GE(graded_step_ratio(600, 1e-12f, 1.0e6f), 1.0f);  // ends, whatever it finds
}

TEST(GeometricChain, NodesGrowAndEndExactlyAtTheEnds) {
  float x2 = 1.0f, y2 = 0.0f;
  ndchn_line_graded(0.0f, 0.0f, x2, y2, 0.05f, 6, 0.0f);
  auto xs = node_xs();
  ASSERT_EQ(xs.size(), 6u);
  EXPECT_EQ(xs.front(), 0.0f);
  EXPECT_EQ(xs.back(), 1.0f);
  // Starts at 2 because each check compares two neighbouring intervals.
  for (std::size_t i = 2; i < xs.size(); ++i) EXPECT_GT(xs[i] - xs[i - 1], xs[i - 1] - xs[i - 2]);
}

// A first step of zero means even spacing, a count of 1 still gives both ends, and 600 is cut to
// 499 nodes with the last one exactly on the end. An end within 5e-8 of the start is set onto it
// and nothing is stored.
TEST(GeometricChain, CountsAndDegenerateCases) {
  float x2 = 1.0f, y2 = 0.0f;
  ndchn_line_graded(0.0f, 0.0f, x2, y2, 0.0f, 5, 0.0f);  // uniform
  expect_xs({0.0f, 0.25f, 0.5f, 0.75f, 1.0f});
  quelm::reset_state();
  ndchn_line_graded(0.0f, 0.0f, x2, y2, 0.1f, 1, 0.0f);
  EXPECT_EQ(get_numnd(), 2);
  quelm::reset_state();
  ndchn_line_graded(0.0f, 0.0f, x2, y2, 0.001f, 600, 0.0f);
  EXPECT_EQ(get_numnd(), 499);
  EXPECT_EQ(node_xs().back(), 1.0f);
  quelm::reset_state();
  x2 = 5e-8f;
  ndchn_line_graded(0.0f, 0.0f, x2, y2, 0.1f, 5, 0.0f);
  EXPECT_EQ(x2, 0.0f);
  EXPECT_EQ(get_numnd(), 0);
}

TEST(GeometricChain, QuarterTurnContourOnlyAndNoCount) {
  quelm::reset_state();
  float x2 = 1.0f, y2 = 0.0f;
  ndchn_line_graded(0.0f, 0.0f, x2, y2, 0.05f, 6, 0.0f);
  const std::vector<test::Xy> plain = node_coords();
  quelm::reset_state();
  // The end point is passed by reference, so it is set again to give both runs the same input.
  x2 = 1.0f;
  y2 = 0.0f;
  ndchn_line_graded(0.0f, 0.0f, x2, y2, 0.05f, 6, kHalfPi);
  const std::vector<test::Xy> turned = node_coords();
  ASSERT_EQ(turned.size(), plain.size());
  // A quarter turn takes (x, y) to (-y, x); comparing with the unturned chain checks the spacing
  // as well as the direction.
  for (std::size_t i = 0; i < turned.size(); ++i) {
    EXPECT_NEAR(turned[i].x, -plain[i].y, 1e-6f) << i;
    EXPECT_NEAR(turned[i].y, plain[i].x, 1e-6f) << i;
  }
  // No chain for a count below 1, only the contour line without nodes.
  quelm::reset_state();
  ndchn_line_graded(0.0f, 0.0f, x2, y2, 0.05f, 0, 0.0f);
  EXPECT_EQ(get_numnd(), 0);
  control().ndchn_with_nodes = 0;
  ndchn_line_graded(0.0f, 0.0f, x2, y2, 0.05f, 6, 0.0f);
  EXPECT_EQ(get_numnd(), 0);
  EXPECT_EQ(get_numnc(), 0);
  quelm::reset_state();
}

// So small a first step cannot be stretched over the line by a bounded ratio. The test asks only
// for finite coordinates and a node at the end, not for a spacing.
TEST(GeometricChain, RatioAtItsBoundCrowdsTheNodesWithoutFailing) {
  float x2 = 1.0f, y2 = 0.0f;
  ndchn_line_graded(0.0f, 0.0f, x2, y2, 1e-30f, 30, 0.0f);
  for (float x : node_xs()) EXPECT_TRUE(std::isfinite(x));
  EXPECT_NE(test::node_at(1.0f, 0.0f), 0);
}

}  // namespace
}  // namespace quelm::model
