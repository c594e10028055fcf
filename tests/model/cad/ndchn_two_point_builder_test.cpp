// One node chain between two points: equidistant by count and by distance (the count of the
// chain before kept for a nearly equal length), arcs about the origin either way round, the
// growth of the graded elements, and the refusal of too many nodes.
#include "model/cad/ndchn_two_point_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "model/db/db_node_chains.h"
#include "model/db_test_helpers.h"
#include "model/ndchn_test_helpers.h"
#include "support/test_support.h"

namespace quelm::model {
namespace ndchn_two_point_builder_test {

class Texts : public MessageSink {
 public:
  explicit Texts(std::vector<std::string>& out) : out_(out) {}
  void write_mess(std::string_view text) override { out_.emplace_back(text); }

 private:
  std::vector<std::string>& out_;
};

class TwoPointChain : public testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    grf::grf_state().zoom_window = {-2.0f, 2.0f, -2.0f, 2.0f};
    state().grf.view->max_dist = 0.001f;  // a tiny geometric tolerance
    state().base.messages = std::make_unique<Texts>(texts);
    control().coord_system = kCoordCartesian;
  }
  // Builds the chain; its node count.
  int build(float x1, float y1, float x2, float y2, int type, int side, int n, float& dist,
            int& status, int ccw_only = 0) {
    float r1 = 0, r2 = 0, p1 = 0, p2 = 0;
    ndchn_between_points(x1, y1, x2, y2, 0, 0, type, side, n, 0.0f, r1, r2, p1, p2, 1, status,
                         dist, 1.0f, ccw_only, 1);
    return n;
  }
  std::vector<float> sorted_xs() {
    std::vector<float> xs = test::node_xs();
    std::sort(xs.begin(), xs.end());
    return xs;
  }
  std::vector<std::string> texts;
};

TEST_F(TwoPointChain, EquidistantByCountThenByDistanceKeepsTheCount) {
  float dist = 0.0f;
  int status = -1;
  EXPECT_EQ(build(0, 0, 1, 0, kChainEquidistant, 1, 5, dist, status), 5);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(dist, 0.25f);
  const std::vector<float> xs = sorted_xs();
  ASSERT_EQ(xs.size(), 5u);
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(xs[static_cast<std::size_t>(k)], 0.25f * k, 1e-6f);
  EXPECT_EQ(get_numnc(), 4);

  // 0.3 on 1.02 alone would give 4 nodes; the length is within 10 % of the 1 before.
  float by_distance = 0.3f;
  EXPECT_EQ(build(0, 1, 1.02f, 1, kChainEquidistant, 1, 2, by_distance, status), 5);
  EXPECT_EQ(status, 0);
}

TEST_F(TwoPointChain, PolarArcsTurnTheShorterWayUnlessOnlyCounterClockwise) {
  struct Case {
    float x2, y2;
    int ccw_only;
    float alpha;  // the angle the arc sweeps from (1, 0)
  };
  const Case cases[] = {
      {0.0f, 1.0f, 1, kHalfPi},
      {0.0f, -1.0f, 0, -kHalfPi},
      {0.0f, -1.0f, 1, 3.0f * kHalfPi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alpha);
    reset_state();
    grf::grf_state().zoom_window = {-2.0f, 2.0f, -2.0f, 2.0f};
    state().grf.view->max_dist = 0.001f;
    control().coord_system = kCoordPolar;
    float dist = 0.0f;
    int status = -1;
    const int n = build(1, 0, c.x2, c.y2, kChainEquidistant, 1, 2, dist, status, c.ccw_only);
    EXPECT_EQ(status, 0);
    EXPECT_GE(n, 4);
    EXPECT_LT(test::chains().front().start, 0);  // an arc chain
    // Every node on the unit circle, within the sweep, evenly spaced over it.
    std::vector<float> angles;
    for (const test::Xy& p : test::node_coords()) {
      EXPECT_NEAR(std::hypot(p.x, p.y), 1.0f, 1e-5f);
      float a = std::atan2(p.y, p.x);
      if (c.alpha > 0.0f && a < -1e-5f) a += kTwoPi;
      angles.push_back(a);
    }
    std::sort(angles.begin(), angles.end());
    ASSERT_EQ(static_cast<int>(angles.size()), n);
    const float low = std::min(0.0f, c.alpha), high = std::max(0.0f, c.alpha);
    EXPECT_NEAR(angles.front(), low, 1e-5f);
    EXPECT_NEAR(angles.back(), high, 1e-5f);
    for (std::size_t k = 1; k < angles.size(); ++k)
      EXPECT_NEAR(angles[k] - angles[k - 1], (high - low) / static_cast<float>(n - 1), 1e-4f);
  }
}

TEST_F(TwoPointChain, GradedElementsGrowByTheFactor) {
  float dist = 0.0f;
  int status = -1;
  const int n = build(0, 0, 1, 0, kChainGrowing, kDenseAtStart, 10, dist, status);
  EXPECT_EQ(status, 0);
  const std::vector<float> xs = sorted_xs();
  ASSERT_EQ(static_cast<int>(xs.size()), n);
  ASSERT_GE(n, 6);
  const float e1 = 0.6f / (std::pow(1.6f, 7.0f) - 1.0f);
  for (int k = 1; k + 1 < n; ++k) {
    const float e = xs[static_cast<std::size_t>(k)] - xs[static_cast<std::size_t>(k - 1)];
    EXPECT_NEAR(e, e1 * std::pow(1.6f, 0.7f * static_cast<float>(k - 1)), 1e-4f) << k;
  }
  EXPECT_FLOAT_EQ(xs.back(), 1.0f);
}

TEST_F(TwoPointChain, TooManyNodesStoreNothing) {
  float dist = 0.0f;
  int status = 0;
  build(0, 0, 1, 0, kChainEquidistant, 1, 20000, dist, status);
  EXPECT_EQ(status, kChainTooManyNodes);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "Too many node-chains: > lnmax");
  EXPECT_EQ(get_numnc(), 0);
  // A growing-factor chain of no reference length is the two end nodes, not a walk of
  // zero-length elements.
  int n = build(0, 0, 1, 0, kChainGrowingFactors, kDenseAtStart, 6, dist, status);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(status, 0);
}

// In the polar system a pick of the same point twice is a full circle. Growing by increasing
// factors, an element of half a turn or more advances by half its angle (again while it is), so
// that a first element of more than half the circle still leaves a circle of nodes.
TEST_F(TwoPointChain, GrowingFactorsOnAFullCircleHalveElementsOfHalfATurn) {
  control().coord_system = kCoordPolar;
  float r1 = 0, r2 = 0, p1 = 0, p2 = 0, dist = 0.0f;
  int n = 2, status = -1;
  const float ref_len = 5.23f;  // a first element of 0.631 x 5.23 = 3.3 on the unit circle
  ndchn_between_points(1, 0, 1, 0, 0, 0, kChainGrowingFactors, kDenseAtStart, n, ref_len, r1, r2,
                       p1, p2, 1, status, dist, 1.0f, 0, 1);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(get_numnc(), 3);
  std::vector<float> angles;
  for (const test::Xy& p : test::node_coords()) {
    EXPECT_NEAR(std::hypot(p.x, p.y), 1.0f, 1e-5f);
    float a = std::atan2(p.y, p.x);
    if (a < -1e-5f) a += kTwoPi;
    angles.push_back(a);
  }
  std::sort(angles.begin(), angles.end());
  ASSERT_EQ(angles.size(), 3u);  // the circle closes on its first node
  // The first element halved; the node before the end moved to the middle between it and the
  // end of the turn.
  const float first = 0.5f * 0.63099635f * ref_len;
  EXPECT_NEAR(angles[0], 0.0f, 1e-5f);
  EXPECT_NEAR(angles[1], first, 1e-4f);
  EXPECT_NEAR(angles[2], 0.5f * (first + kTwoPi), 1e-4f);
}

// A chain the store refuses (here beyond the model's extent of 100 m) reports the store's
// status: the caller learns that nothing was laid.
TEST_F(TwoPointChain, AChainTheStoreRefusesReportsItsStatus) {
  float dist = 0.0f;
  int status = 0;
  build(0, 0, 150, 0, kChainEquidistant, 1, 5, dist, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(get_numnc(), 0);
}

// A chain picked in the menu that the node table has no room for is laid whole or not at all:
// the model keeps its chains and nodes, the table is named on the message line and the status
// says nothing was laid. Before, the segments laid before the refusal stayed and nothing was
// said.
TEST_F(TwoPointChain, AChainTheNodeTableHasNoRoomForIsNotLaidInPart) {
  float dist = 0.0f;
  int status = 0;
  // Two chains across the new one: its crossings take two nodes, its ends two more; three
  // are free.
  build(-0.2f, 0, -0.2f, 1, kChainEquidistant, 1, 2, dist, status);
  build(0.2f, 0, 0.2f, 1, kChainEquidistant, 1, 2, dist, status);
  ASSERT_EQ(status, 0);
  test::fill_nodes(3, -1.5f, -1.5f);
  const int nodes = get_numnd(), chains = get_numnc();
  build(-0.5f, 0.5f, 0.5f, 0.5f, kChainEquidistant, 1, 2, dist, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(get_numnd(), nodes);
  EXPECT_EQ(get_numnc(), chains);
  ASSERT_FALSE(texts.empty());
  EXPECT_TRUE(texts.back().starts_with("Model limit reached: nodes (80000 at most, "))
      << texts.back();
}

}  // namespace ndchn_two_point_builder_test
}  // namespace quelm::model
