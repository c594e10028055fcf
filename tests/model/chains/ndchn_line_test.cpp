/*
 * Straight node chains are laid into the model database and then checked through its counters, the
 * stored coordinates, the captured drawing entities and the noted refusals. Two entry points lead
 * there: one settles a node count and a spacing against each other before laying, the other takes
 * a count outright. Count, spacing and end point are passed by reference, so the tests also check
 * what the caller sees afterwards. The database and control settings are shared program state,
 * which is why loops over cases that lay chains reset them before each case.
 */
#include "model/chains/ndchn_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "base/work_control.h"
#include "model/db/model_db.h"
#include "model/draw/dxf_entities.h"
#include "model/db/db_points_lines.h"
#include "model/ndchn_test_helpers.h"

namespace quelm::model {
namespace {

using test::node_coords;
using test::node_xs;

// A nonzero count decides and the spacing follows from it; with count 0 the spacing decides. Count
// 1000 is cut to 499 nodes, hence 498 intervals and a spacing of 1/498, yet the caller's count
// stays 1000. Count 1 likewise lays 2 nodes and remains 1.
TEST(NodeCountRule, SettlesCountAndDistanceAsTheTableSays) {
  struct Case {
    float length;
    int count;
    float dist;
    int nodes;       // nodes laid
    int count_out;   // count seen by the caller
    float dist_out;  // distance seen by the caller
  };
  const Case cases[] = {
      {1.0f, 1000, 0.0f, 499, 1000, 1.0f / 498.0f},
      {1.0f, 1, 0.0f, 2, 1, 1.0f},
      {1.0f, 5, 0.0f, 5, 5, 0.25f},
      {1.0f, 0, 0.3f, 4, 4, 0.3f},  // NINT(3.333) + 1
      {2.5f, 0, 1.0f, 4, 4, 1.0f},  // NINT(2.5) = 3: halves round up
      {1.0f, 0, 1.3f, 2, 2, 1.3f},  // 1.3 L or more gives 2
      {1.0f, 0, 0.0f, 2, 2, 0.0f},
      {1.0f, -3, 0.0f, 0, -3, 0.0f},  // negative: nothing
      // A distance whose intervals pass the integers: the largest count, the chain at its limit.
      {1.0f, 0, 1e-12f, 499, std::numeric_limits<int>::max(), 1e-12f},
  };
  for (const Case& c : cases) {
    quelm::reset_state();
    float dist = c.dist;
    int count = c.count;
    ndchn_line_n(0.0f, 0.0f, c.length, 0.0f, dist, count, 0.0f);
    EXPECT_EQ(get_numnd(), c.nodes) << c.length << " " << c.count << " " << c.dist;
    EXPECT_EQ(get_numnc(), std::max(c.nodes - 1, 0));
    EXPECT_EQ(count, c.count_out);
    EXPECT_FLOAT_EQ(dist, c.dist_out);
  }
}

// With both values 0 neither is changed, whereas ndchn_line_n turns the same input into a count of
// 2.
TEST(NodeCountRule, CountDistReconcilesWithoutLaying) {
  float dist = 0.0f;
  int count = 0;
  ndchn_count_dist(0, 0, 1, 0, dist, count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(dist, 0.0f);
  count = 5;
  ndchn_count_dist(0, 0, 1, 0, dist, count);
  EXPECT_FLOAT_EQ(dist, 0.25f);
  count = 0;
  dist = 0.3f;
  ndchn_count_dist(0, 0, 1, 0, dist, count);
  EXPECT_EQ(count, 4);
  count = 0;
  dist = 1e-12f;
  ndchn_count_dist(0, 0, 1, 0, dist, count);
  EXPECT_EQ(count, std::numeric_limits<int>::max());
  EXPECT_EQ(get_numnd(), 0);
}

// The sign is dropped first, so -3.3 counts as 3.3 and gives 4. The threshold lies between the
// fractions 0.2 and 0.3: 2.2 stays 2, 2.3 becomes 3.
TEST(NodeCountRule, RoundCountRoundsUpFromAQuarter) {
  const std::pair<float, int> cases[] = {{0.4f, 1}, {2.2f, 2},  {2.3f, 3}, {2.5f, 3},
                                         {2.8f, 3}, {-3.3f, 4}, {1.2f, 1}, {0.5f, 1}};
  for (auto [x, expected] : cases) EXPECT_EQ(round_count(x), expected) << x;
}

// The length 5e-8 is under the limit of 1e-7. The end point is a reference, so the caller sees it
// moved onto the start.
TEST(StraightChain, ShorterThanTenthOfMicronStoresNothingAndCollapsesTheEnd) {
  float x2 = 5e-8f, y2 = 0.0f;
  ndchn_line(0.0f, 0.0f, x2, y2, 5, 0.0f);
  EXPECT_EQ(get_numnd(), 0);
  EXPECT_EQ(x2, 0.0f);
  EXPECT_EQ(y2, 0.0f);
}

TEST(StraightChain, CountsAreClamped) {
  const std::pair<int, int> cases[] = {{1000, 499}, {1, 2}, {0, 0}, {-2, 0}, {7, 7}};
  for (auto [count, nodes] : cases) {
    quelm::reset_state();
    float x2 = 1.0f, y2 = 0.0f;
    ndchn_line(0.0f, 0.0f, x2, y2, count, 0.0f);
    EXPECT_EQ(get_numnd(), nodes) << count;
  }
}

// Exact comparison is meant. The inner nodes come from repeated float addition, which can round
// differently from start + i * step, so the loop repeats the same additions. The last node takes
// the given end itself, which keeps the accumulated rounding out of it.
TEST(StraightChain, LastNodeIsTheEndPointExactlyInnerNodesAccumulate) {
  float x2 = 0.7f, y2 = 0.3f;
  ndchn_line(0.1f, 0.2f, x2, y2, 8, 0.0f);
  auto p = node_coords();
  ASSERT_EQ(p.size(), 8u);
  EXPECT_EQ(p[7].x, 0.7f);
  EXPECT_EQ(p[7].y, 0.3f);
  float step = (0.7f - 0.1f) / 7.0f, x = 0.1f;
  for (int i = 1; i < 7; ++i) {
    x += step;
    EXPECT_EQ(p[static_cast<std::size_t>(i)].x, x) << i;
  }
}

// Applied as a rotation, 1e-6 rad would lift the node at x = 0.9 to about y = 9e-7, which the
// exact comparison with 0 would catch.
TEST(StraightChain, RotationOfOneMicroradianIsNoRotation) {
  float x2 = 0.9f, y2 = 0.0f;
  ndchn_line(0.1f, 0.0f, x2, y2, 3, 1e-6f);
  for (const auto& p : node_coords()) EXPECT_EQ(p.y, 0.0f);
}

// The turn is about the origin, not about the chain's start: the nodes at x = 0.4 to 0.8 move onto
// the y axis at the same distances.
TEST(StraightChain, QuarterTurnLaysTheRotatedChain) {
  float x2 = 0.8f, y2 = 0.0f;
  ndchn_line(0.4f, 0.0f, x2, y2, 5, 1.5707964f);
  auto p = node_coords();
  ASSERT_EQ(p.size(), 5u);
  for (std::size_t i = 0; i < p.size(); ++i) {
    EXPECT_NEAR(p[i].x, 0.0f, 1e-6f);
    EXPECT_NEAR(p[i].y, 0.4f + 0.1f * static_cast<float>(i), 1e-6f);
  }
  EXPECT_EQ(x2, 0.8f);  // the caller's end point keeps its unrotated value
}

// The 50 requested nodes would make 49 chains. Without nodes, one line entity covers the whole
// length and the node, chain and point counters stay 0.
TEST(StraightChain, ContourOnlyModeDrawsOneSegmentAndStoresNothing) {
  control().ndchn_with_nodes = 0;
  model::dxf_capture().dxf_capture_on = 1;
  model::dxf_capture().capacity = model::kMaxDxfEntities;
  float x2 = 1.0f, y2 = 0.0f;
  ndchn_line(0.0f, 0.0f, x2, y2, 50, 0.0f);
  EXPECT_EQ(get_numnd(), 0);
  EXPECT_EQ(get_numnc(), 0);
  EXPECT_EQ(get_numpt(), 0);
  ASSERT_EQ(model::dxf_capture().entities.size(), 1u);
  EXPECT_EQ(model::dxf_capture().entities[0].kind, 'L');
  EXPECT_EQ(model::dxf_capture().entities[0].v[2], 1.0);
}

// A chain with a point beyond the model's extent (or one that is not finite) is not laid: the
// store notes the refusal for the command that laid it, and the model keeps its nodes.
TEST(ChainStore, APointBeyondTheModelsExtentLaysNothingAndIsNoted) {
  quelm::reset_state();
  control().ndchn_with_nodes = 1;
  float x2 = 0.1f, y2 = 0.0f;
  ndchn_line(0.0f, 0.0f, x2, y2, 5, 0.0f);
  const int nodes = db().db_counters[NUMND];
  ASSERT_EQ(nodes, 5);
  // Taking the notes also empties the list, so the single note expected in each pass below can
  // only come from that pass.
  take_limit_stops();
  // The cases are a huge value, one just past the 100 m limit on the negative side, and NaN. NaN
  // compares false with every bound, so a plain "greater than" check would let it through.
  for (float far : {1e27f, -150.0f, std::nanf("")}) {
    SCOPED_TRACE(far);
    float fx = far, fy = 0.05f;
    ndchn_line(0.0f, 0.05f, fx, fy, 5, 0.0f);
    EXPECT_EQ(db().db_counters[NUMND], nodes);
    const std::vector<LimitStop> stops = take_limit_stops();
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].text, "a node chain beyond the model's extent (100 m) was not laid");
  }
  // Within the extent, 99 m away, the chain is laid.
  float fx = 99.0f, fy = 0.05f;
  // This chain starts at y = 0.05, away from the first one at y = 0, so it adds three nodes of its
  // own.
  ndchn_line(0.0f, 0.05f, fx, fy, 3, 0.0f);
  EXPECT_EQ(db().db_counters[NUMND], nodes + 3);
  EXPECT_TRUE(take_limit_stops().empty());
}

}  // namespace
}  // namespace quelm::model
