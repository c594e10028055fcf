#include "model/regions/se_cycles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "base/control_state.h"
#include "model/db_test_helpers.h"
#include "model/regions/se_classify.h"
#include "model/ndchn_test_helpers.h"

namespace quelm::model {
namespace se_cycles_test {
namespace {

using test::add_chain;
using test::add_element;
using test::add_node;
using test::add_se;

// A closed polygon of chains through the corners, each side split into `per_side` chains, all
// stored in the order of the corners. Returns the chain keys in that order.
std::vector<int> polygon(const std::vector<std::pair<float, float>>& corners, int per_side = 1,
                         std::vector<int>* nodes_out = nullptr) {
  std::vector<int> nodes;
  const std::size_t n = corners.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto [x0, y0] = corners[i];
    const auto [x1, y1] = corners[(i + 1) % n];
    for (int k = 0; k < per_side; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(per_side);
      nodes.push_back(add_node(x0 + t * (x1 - x0), y0 + t * (y1 - y0)));
    }
  }
  std::vector<int> chains;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    chains.push_back(add_chain(nodes[i], nodes[(i + 1) % nodes.size()]));
  }
  if (nodes_out) *nodes_out = nodes;
  return chains;
}

// Twice the signed area of the polygon (negative: clockwise).
double twice_area(const SeCycle& c) {
  double a = 0.0;
  for (int i = 0; i < c.count(); ++i) {
    const int j = (i + 1) % c.count();
    a += static_cast<double>(c.x[static_cast<std::size_t>(i)]) * c.y[static_cast<std::size_t>(j)] -
         static_cast<double>(c.x[static_cast<std::size_t>(j)]) * c.y[static_cast<std::size_t>(i)];
  }
  return a;
}

const std::vector<std::pair<float, float>> kUnitSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

TEST(CycleWalk, SquareStoredCounterClockwiseIsWalkedClockwiseWithNegativeKeys) {
  const std::vector<int> c = polygon(kUnitSquare);
  SeCycle cycle;
  float mx, my, len;
  ASSERT_EQ(def_se_ndchs_senc(0.5f, 0.4f, false, cycle, mx, my, len), kCycleFound);
  ASSERT_EQ(cycle.count(), 4);
  ASSERT_EQ(cycle.nchains(), 4);
  EXPECT_LT(twice_area(cycle), 0.0);
  for (std::int32_t k : cycle.chains) EXPECT_LT(k, 0);
  std::vector<int> keys;
  for (std::int32_t k : cycle.chains) keys.push_back(std::abs(k));
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, c);
  // The start chain is the free chain whose midpoint is nearest: the bottom side.
  EXPECT_EQ(cycle.chains[0], -c[0]);
  EXPECT_FLOAT_EQ(mx, 0.5f);
  EXPECT_FLOAT_EQ(my, 0.0f);
  EXPECT_FLOAT_EQ(len, 1.0f);
}

TEST(CycleWalk, PointOutsideIsRejectedUnlessTheCallerAcceptsIt) {
  polygon(kUnitSquare);
  SeCycle cycle;
  EXPECT_EQ(def_se_ndchs_senc_n(1.5f, 0.5f, 2, cycle), kCycleNone);
  EXPECT_EQ(cycle.count(), 0);
  EXPECT_EQ(def_se_ndchs_senc_max(1.5f, 0.5f, cycle), kCycleNone);
  EXPECT_EQ(cycle.count(), 0);
  float mx, my, len;
  EXPECT_EQ(def_se_ndchs_senc(1.5f, 0.5f, false, cycle, mx, my, len), kCycleNone);
  EXPECT_EQ(cycle.count(), 0);
  ASSERT_EQ(def_se_ndchs_senc(1.5f, 0.5f, true, cycle, mx, my, len), kCycleFound);
  EXPECT_EQ(cycle.count(), 4);
  EXPECT_GT(twice_area(cycle), 0.0);  // the outside walk keeps the point on its right
}

TEST(CycleWalk, PointOnTheStartChordWalksItForward) {
  const std::vector<int> c = polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}});  // stored clockwise
  SeCycle cycle;
  // On the chord of chain 1 (x = 0): on the boundary, accepted.
  ASSERT_EQ(def_se_ndchs_senc_n(0.0f, 0.5f, c[0], cycle), kCycleFound);
  EXPECT_EQ(cycle.chains[0], c[0]);
  ASSERT_EQ(def_se_ndchs_senc_n(0.5f, 0.5f, c[1], cycle), kCycleFound);
  EXPECT_EQ(cycle.chains, (std::vector<std::int32_t>{c[1], c[2], c[3], c[0]}));
}

TEST(CycleWalk, TracingWalkMakesNoPointTest) {
  const std::vector<int> c = polygon(kUnitSquare);
  SeCycle cycle;
  // Outside the square: the tracing walk from the chain with the nearest midpoint still
  // returns its cycle (the caller tests the point).
  ASSERT_EQ(def_se_ndchs(0.5f, -0.2f, cycle), kCycleFound);
  EXPECT_EQ(cycle.count(), 4);
  EXPECT_EQ(std::abs(cycle.chains[0]), c[0]);
}

TEST(CycleWalk, DanglingChainStopsTheWalkWithItsStatus) {
  const int a = add_node(0, 0), b = add_node(1, 0), d = add_node(1, 1);
  add_chain(a, b);
  add_chain(b, d);
  SeCycle cycle;
  float mx, my, len;
  EXPECT_EQ(def_se_ndchs_senc(0.6f, 0.3f, false, cycle, mx, my, len), kCycleNone);
  EXPECT_EQ(cycle.nchains(), 2);
}

// A walk from any chain of a cycle walked before goes round that cycle from its own chain; once
// the chains or their nodes change, the walk sees the change.
TEST(CycleWalk, WalkFromEveryChainOfAWalkedCycleFollowsTheChainsAsTheyAre) {
  std::vector<int> nodes;
  const std::vector<int> c = polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 2, &nodes);  // clockwise
  SeCycle cycle;
  for (std::size_t k = 0; k < c.size(); ++k) {
    ASSERT_EQ(def_se_ndchs_senc_n(0.5f, 0.5f, c[k], cycle), kCycleFound) << k;
    std::vector<std::int32_t> expected;
    for (std::size_t i = 0; i < c.size(); ++i) expected.push_back(c[(k + i) % c.size()]);
    EXPECT_EQ(cycle.chains, expected) << k;
    ASSERT_EQ(cycle.count(), 8);
    float x, y;
    node_xy(nodes[k], x, y);
    EXPECT_EQ(cycle.x[0], x);
    EXPECT_EQ(cycle.y[0], y);
  }
  // A node moved: the middle of the left side goes out to x = -0.5; the cycle keeps its chains.
  int key = nodes[1];
  NodFields f;
  ASSERT_TRUE(read_nod_raw(kByKey, key, f));
  f.x = -0.5f;
  rewr_nod(nodes[1], f);
  ASSERT_EQ(def_se_ndchs_senc_n(0.1f, 0.1f, c[0], cycle), kCycleFound);
  EXPECT_EQ(cycle.chains, c);
  ASSERT_EQ(cycle.count(), 8);
  EXPECT_EQ(cycle.x[1], -0.5f);
  // A chain added: the diagonal from (0, 1) to (1, 0) cuts the lower left part off; the seed
  // search at its midpoint finds it.
  int seed = 0;
  find_seed_ndchn(0.5f, 0.5f, seed);
  const int diagonal = add_chain(nodes[2], nodes[6]);
  EXPECT_NE(seed, diagonal);
  find_seed_ndchn(0.5f, 0.5f, seed);
  EXPECT_EQ(seed, diagonal);
  ASSERT_EQ(def_se_ndchs_senc_n(0.1f, 0.1f, c[0], cycle), kCycleFound);
  EXPECT_EQ(cycle.chains, (std::vector<std::int32_t>{c[0], c[1], diagonal, c[6], c[7]}));
  ASSERT_EQ(cycle.count(), 5);
  EXPECT_EQ(cycle.x[1], -0.5f);
}

TEST(StartChainSearch, SingleChainIsFoundOnlyByTheSeedSearch) {
  add_chain(add_node(0, 0), add_node(1, 0));
  int chain = -1;
  float mx, my, len;
  EXPECT_EQ(find_free_ndchn_near(0, 0, chain, mx, my, len), 1);
  EXPECT_EQ(chain, 0);
  EXPECT_EQ(find_free_ndchn_far(0, 0, chain), 1);
  EXPECT_EQ(find_ndchn_mid_near(0.2f, 0.3f, chain, mx, my, len), 1);
  EXPECT_EQ(mx, 0.2f);
  EXPECT_EQ(my, 0.3f);
  EXPECT_EQ(len, 0.0f);
  EXPECT_EQ(find_seed_ndchn(0, 0, chain), 0);
  EXPECT_EQ(chain, 1);
}

TEST(StartChainSearch, TiesGoToTheLowerKeyExceptForTheSeedSearch) {
  // Two chains with midpoints at equal distance from the origin.
  const int c1 = add_chain(add_node(1, -1), add_node(1, 1));
  const int c2 = add_chain(add_node(-1, -1), add_node(-1, 1));
  int chain;
  float mx, my, len;
  EXPECT_EQ(find_free_ndchn_near(0, 0, chain, mx, my, len), 0);
  EXPECT_EQ(chain, c1);
  EXPECT_EQ(find_ndchn_mid_near(0, 0, chain, mx, my, len), 0);
  EXPECT_EQ(chain, c1);
  EXPECT_EQ(find_free_ndchn_far(0, 0, chain), 0);
  EXPECT_EQ(chain, c1);
  find_seed_ndchn(0, 0, chain);
  EXPECT_EQ(chain, c2);
}

TEST(StartChainSearch, ChainInsideAMeshIsNoStartChain) {
  std::vector<int> n;
  const std::vector<int> c = polygon(kUnitSquare, 1, &n);
  const int diag = add_chain(n[0], n[2]);
  const int se = add_se();
  add_element(1, se, {n[0], n[1], n[2]});
  add_element(1, se, {n[0], n[2], n[3]});
  int chain;
  float mx, my, len;
  // The diagonal's midpoint is nearest to the centre, but both its sides are meshed.
  ASSERT_EQ(find_free_ndchn_near(0.5f, 0.5f, chain, mx, my, len), 0);
  EXPECT_NE(chain, diag);
  EXPECT_EQ(find_ndchn_mid_near(0.5f, 0.5f, chain, mx, my, len), 0);
  EXPECT_EQ(chain, diag);
  (void)c;
}

TEST(StartChainSearch, ClosestChainAtANotchTipIsWalkedOnThePointsSide) {
  // A square with a narrow notch from the top down to the tip (2, 2). The point lies below
  // and left of the tip, nearer to it than to any other place of a chain, and on the notch's
  // side of the line through the tip and (2.2, 4): walked by that side, the chain would lead
  // round the outside of the square.
  std::vector<int> n;
  const std::vector<int> c =
      polygon({{0, 0}, {4, 0}, {4, 4}, {2.2f, 4}, {2, 2}, {1.8f, 4}, {0, 4}}, 1, &n);
  const double phi = 190.0 * std::numbers::pi / 180.0;
  const float px = static_cast<float>(2.0 + 0.5 * std::cos(phi));
  const float py = static_cast<float>(2.0 + 0.5 * std::sin(phi));
  int chain = 0, from_node = 0;
  ASSERT_EQ(find_free_ndchn_closest(px, py, chain, from_node), 0);
  EXPECT_EQ(chain, c[3]);
  EXPECT_EQ(from_node, n[4]);

  SeCycle cycle;
  ASSERT_EQ(def_se_ndchs_senc_closest(px, py, cycle), kCycleFound);
  ASSERT_EQ(cycle.nchains(), 7);
  EXPECT_EQ(cycle.chains[0], -c[3]);
  EXPECT_LT(twice_area(cycle), 0.0);
  for (std::int32_t k : cycle.chains) EXPECT_LT(k, 0);

  // Away from the tip the foot lies inside a chord and the point's side decides.
  ASSERT_EQ(find_free_ndchn_closest(3.0f, 0.5f, chain, from_node), 0);
  EXPECT_EQ(chain, c[0]);
  EXPECT_EQ(from_node, 0);
}

TEST(SeedDefinition, PointInsideAnElementWritesNothing) {
  std::vector<int> n;
  polygon(kUnitSquare, 1, &n);
  const int se = add_se();
  add_element(2, se, {n[0], n[1], n[2], n[3]});
  int key = -1;
  SeCycle cycle;
  std::string message;
  EXPECT_EQ(def_se_at_seed(0.5f, 0.5f, 0, key, cycle, message), 1);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(get_numse(), 1);
}

TEST(SeedDefinition, WritesTheSuperelementWithItsBoundaryAndDefaults) {
  const std::vector<int> c = polygon(kUnitSquare, 2);
  int key = 0;
  SeCycle cycle;
  std::string message;
  ASSERT_EQ(def_se_at_seed(0.5f, 0.5f, 0, key, cycle, message), 0);
  ASSERT_EQ(key, 1);
  std::vector<std::int32_t> boundary;
  int se = key;
  read_se_ndchn(2, se, boundary);
  EXPECT_EQ(boundary, cycle.chains);
  EXPECT_EQ(boundary.size(), c.size());
  SeFields f;
  se = key;
  read_se(2, se, f);
  EXPECT_EQ(f.vel_sys, -1);
  EXPECT_EQ(f.mcv_typ, 0);
  EXPECT_EQ(f.srkey, 0);
  EXPECT_FLOAT_EQ(f.rlength, 1.0f);
}

TEST(SeedDefinition, NoCycleGivesSixAndOverlapGivesThreeWithItsText) {
  int key;
  SeCycle cycle;
  std::string message;
  EXPECT_EQ(def_se_at_seed(0.5f, 0.5f, 0, key, cycle, message), 6);
  // A chain lying on top of the right side: the walk meets it coming down that side.
  std::vector<int> n;
  polygon(kUnitSquare, 1, &n);
  add_chain(n[1], add_node(1.0f, 0.5f));
  EXPECT_EQ(def_se_at_seed(0.5f, 0.5f, 0, key, cycle, message), 3);
  EXPECT_EQ(message, kTextOverlapping);
}

TEST(SeedDefinition, HoleIsJoinedToTheOuterCycleUntilCoherent) {
  polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 2);
  polygon({{1.5f, 1.5f}, {2.5f, 1.5f}, {2.5f, 2.5f}, {1.5f, 2.5f}});
  int key = 0;
  SeCycle cycle;
  std::string message;
  ASSERT_EQ(def_se_at_seed(0.5f, 3.9f, 0, key, cycle, message), 0);
  // Outer 8 chains, hole 4, the bridge twice.
  EXPECT_EQ(cycle.nchains(), 8 + 4 + 2 * (get_numnc() - 12));
  EXPECT_GT(get_numnc(), 12);
  EXPECT_LT(twice_area(cycle), 0.0);
  EXPECT_NEAR(twice_area(cycle), -2.0 * (16.0 - 1.0), 1e-4);
}

TEST(SeedChains, FirstOuterChainIsSkippedFurtherFreeOnesAndHalfMeshedOnesAreListed) {
  std::vector<int> n;
  const std::vector<int> c = polygon(kUnitSquare, 1, &n);
  const int inner = add_chain(n[0], n[2]);
  std::vector<std::int32_t> outer(n.begin(), n.end()), seeds, codes;
  collect_seed_ndchns(outer, {}, seeds, codes);
  EXPECT_EQ(seeds, (std::vector<std::int32_t>{c[1], c[2], c[3], inner}));
  EXPECT_EQ(codes[static_cast<std::size_t>(inner)], 1);

  // An element on one side of the diagonal makes it a half-meshed seed.
  const int se = add_se();
  add_element(1, se, {n[0], n[1], n[2]});
  collect_seed_ndchns(outer, {}, seeds, codes);
  EXPECT_EQ(codes[static_cast<std::size_t>(inner)], 2);
  // A zero condition at an end keeps a chain out.
  db().nod_table.bc[static_cast<std::size_t>(n[3])] = 1;
  collect_seed_ndchns(outer, {}, seeds, codes);
  EXPECT_EQ(std::count(seeds.begin(), seeds.end(), c[3]), 0);
  EXPECT_EQ(std::count(seeds.begin(), seeds.end(), c[2]), 0);
}

}  // namespace
}  // namespace se_cycles_test
}  // namespace quelm::model
