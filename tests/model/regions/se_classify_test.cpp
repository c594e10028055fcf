#include "model/regions/se_classify.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "base/errors.h"
#include "base/program_state.h"
#include "base/control_state.h"
#include "model/db/db_room.h"
#include "model/db_test_helpers.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh/mesh_settings.h"
#include "model/mesh_model_helpers.h"
#include "model/regions/se_cycles.h"
#include "model/ndchn_test_helpers.h"

namespace quelm::model {
namespace {

using test::add_chain;
using test::add_node;

// A clockwise polygon through the corners with the given number of segments per side.
struct Poly {
  std::vector<std::int32_t> keys;
  std::vector<float> x, y;
};

Poly clockwise(const std::vector<std::pair<float, float>>& corners, const std::vector<int>& segs) {
  Poly p;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const auto [x0, y0] = corners[i];
    const auto [x1, y1] = corners[(i + 1) % corners.size()];
    const int m = segs[i % segs.size()];
    for (int k = 0; k < m; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(m);
      p.keys.push_back(static_cast<std::int32_t>(p.keys.size()) + 1);
      p.x.push_back(x0 + t * (x1 - x0));
      p.y.push_back(y0 + t * (y1 - y0));
    }
  }
  return p;
}

// Clockwise rectangle from the bottom left corner: up, right, down, left.
const std::vector<std::pair<float, float>> kRect = {{0, 0}, {0, 1}, {2, 1}, {2, 0}};

TEST(SeTypeFromCorners, FourStraightSidesWithEqualOppositeCountsAreStraightMapped) {
  Poly p = clockwise(kRect, {3, 5, 3, 5});
  int a, b;
  EXPECT_EQ(se_type_from_corners(p.keys, p.x, p.y, a, b), kSeMappedStraight);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(p.keys[0], 1);  // starts at the first corner: no rotation

  Poly q = clockwise(kRect, {5, 3, 5, 3});
  EXPECT_EQ(se_type_from_corners(q.keys, q.x, q.y, a, b), kSeMappedStraight);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 5);
  // The smaller side comes first: the list now starts at the second corner (position 6).
  EXPECT_EQ(q.keys[0], 6);
  EXPECT_FLOAT_EQ(q.x[0], 0.0f);
  EXPECT_FLOAT_EQ(q.y[0], 1.0f);
}

TEST(SeTypeFromCorners, GeneralOutlinesAreFree) {
  struct Case {
    std::vector<std::pair<float, float>> corners;
    std::vector<int> segs;
  };
  const Case cases[] = {
      {kRect, {3, 5, 5, 5}},  // unequal opposite counts
      {{{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, {2, 1, 1, 1, 1, 2}},  // L: 270 degrees
      {{{0, 0}, {1, 2}, {2, 0}}, {2}},                                         // three corners
  };
  for (const Case& c : cases) {
    Poly p = clockwise(c.corners, c.segs);
    int a = -1, b = -1;
    EXPECT_EQ(se_type_from_corners(p.keys, p.x, p.y, a, b), kSeFree);
  }
}

TEST(SeTypeFromCorners, AnnularSectorWithArcsIsMappedNotStraight) {
  // Clockwise: outer arc from 30 to 0 degrees... drawn as up the left ray, clockwise along the
  // outer arc, down the right ray, counter-clockwise back along the inner arc; 5-degree steps.
  Poly p;
  auto push = [&](float r, float deg) {
    p.keys.push_back(static_cast<std::int32_t>(p.keys.size()) + 1);
    const float a = deg * std::numbers::pi_v<float> / 180.0f;
    p.x.push_back(r * std::cos(a));
    p.y.push_back(r * std::sin(a));
  };
  for (int k = 0; k < 3; ++k) push(1.0f + 0.5f * static_cast<float>(k) / 3.0f, 30.0f);  // ray
  for (int k = 0; k < 6; ++k) push(1.5f, 30.0f - 5.0f * static_cast<float>(k));         // outer
  for (int k = 0; k < 3; ++k) push(1.5f - 0.5f * static_cast<float>(k) / 3.0f, 0.0f);   // ray
  for (int k = 0; k < 6; ++k) push(1.0f, 5.0f * static_cast<float>(k));                 // inner
  int a, b;
  EXPECT_EQ(se_type_from_corners(p.keys, p.x, p.y, a, b), kSeMapped);
  EXPECT_EQ(a + b, 9);
}

TEST(SeTypeFromChains, ClassifiesByMiddleNodes) {
  const int n1 = add_node(0, 0), n2 = add_node(1, 0), n3 = add_node(1, 1), n4 = add_node(0, 1);
  const int c5 = add_chain(n1, n2, 5), c0 = add_chain(n2, n3, 0), c7 = add_chain(n3, n4, 7);
  const int d0 = add_chain(n4, n1, 0), neg = add_chain(n1, n3, -9);
  EXPECT_EQ(se_type_from_chains(std::vector<std::int32_t>{c5, c0}), kChainsFirstOrder);
  EXPECT_EQ(se_type_from_chains(std::vector<std::int32_t>{c5, c0, c7}), kChainsMixed);
  EXPECT_EQ(se_type_from_chains(std::vector<std::int32_t>{c5, -c7, c5}), kChainsSecondOrder);
  EXPECT_EQ(se_type_from_chains(std::vector<std::int32_t>{c0, d0, -neg}), kChainsFirstOrder);
  EXPECT_EQ(se_type_from_chains(std::vector<std::int32_t>{c5, c7, 0, c0}), kChainsSecondOrder);
}

// A square hole of side h centred in the square [0, 4]^2 whose corner chains are one chain
// per side; returns the outer cycle walked around a point near the outer boundary.
SeCycle outer_cycle() {
  SeCycle cycle;
  float mx, my, len;
  def_se_ndchs_senc(0.2f, 3.8f, false, cycle, mx, my, len);
  return cycle;
}

TEST(Coherence, HoleIsJoinedByARunOfChainsSpacedFromTheIslandToTheCycle) {
  // Outer square: one chain per side of length 4 at distance; hole square of side 1. The hole
  // corner (1.5, 1.5) is nearest to the outer corner (0, 0): C = 2.12, D = 1, E = 4, m = 1.
  auto square = [](float x0, float y0, float s) {
    const int a = add_node(x0, y0), b = add_node(x0 + s, y0), c = add_node(x0 + s, y0 + s),
              d = add_node(x0, y0 + s);
    add_chain(a, b);
    add_chain(b, c);
    add_chain(c, d);
    add_chain(d, a);
  };
  square(0, 0, 4);
  square(1.5f, 1.5f, 1);
  SeCycle cycle = outer_cycle();
  ASSERT_EQ(cycle.nchains(), 4);
  EXPECT_EQ(spel_coher(cycle.x, cycle.y, cycle.chains), 0);
  ASSERT_EQ(get_numnc(), 9);
  EXPECT_TRUE(test::joined(5, 1));  // hole start node (1.5, 1.5) to the corner (0, 0)
  cycle = outer_cycle();
  EXPECT_EQ(cycle.nchains(), 10);
  EXPECT_EQ(spel_coher(cycle.x, cycle.y, cycle.chains), 1);
}

TEST(Coherence, RunOfThreeChainsWhenTheDistanceIsThreeChordLengths) {
  // Cycle chord E = island chord D = 1; the island start node lies 3 from the nearest vertex.
  std::vector<int> outer;
  for (int i = 0; i <= 8; ++i) outer.push_back(add_node(static_cast<float>(i), 0));
  const int top_r = add_node(8, 8), top_l = add_node(0, 8);
  for (int i = 0; i < 8; ++i)
    add_chain(outer[static_cast<std::size_t>(i)], outer[static_cast<std::size_t>(i) + 1]);
  add_chain(outer[8], top_r);
  add_chain(top_r, top_l);
  add_chain(top_l, outer[0]);
  // Island: a triangle with its first chain of length 1 starting at (4, 3).
  const int s = add_node(4, 3), e = add_node(5, 3), t = add_node(4.5f, 3.8f);
  add_chain(s, e);
  add_chain(e, t);
  add_chain(t, s);
  SeCycle cycle;
  float mx, my, len;
  ASSERT_EQ(def_se_ndchs_senc(4.5f, 0.5f, false, cycle, mx, my, len), kCycleFound);
  const int chains_before = get_numnc(), nodes_before = get_numnd();
  EXPECT_EQ(spel_coher(cycle.x, cycle.y, cycle.chains), 0);
  EXPECT_EQ(get_numnc() - chains_before, 3);
  EXPECT_EQ(get_numnd() - nodes_before, 2);
  EXPECT_NE(test::node_at(4, 2), 0);
  EXPECT_NE(test::node_at(4, 1), 0);
  EXPECT_TRUE(test::joined(test::node_at(4, 1), outer[4]));
}

// An island whose run to the cycle the node table has no room for is not joined, and the mesh
// of its region is refused with the table named, the model as it was. Before, the run took node
// keys without asking until the integrity stop of NXT_NKEY ended the program.
TEST(Coherence, AnIslandTheNodeTableHasNoRoomToJoinRefusesTheMeshOfItsRegion) {
  reset_state();
  control().ndchn_with_nodes = 1;
  // The region of the test above: the run of three chains needs two new nodes.
  std::vector<int> outer;
  for (int i = 0; i <= 8; ++i) outer.push_back(add_node(static_cast<float>(i), 0));
  const int top_r = add_node(8, 8), top_l = add_node(0, 8);
  for (int i = 0; i < 8; ++i)
    add_chain(outer[static_cast<std::size_t>(i)], outer[static_cast<std::size_t>(i) + 1]);
  add_chain(outer[8], top_r);
  add_chain(top_r, top_l);
  add_chain(top_l, outer[0]);
  const int s = add_node(4, 3), e = add_node(5, 3), t = add_node(4.5f, 3.8f);
  add_chain(s, e);
  add_chain(e, t);
  add_chain(t, s);
  test::fill_nodes(1, -5.0f, -5.0f);
  const test::ModelPrint before = test::model_print();
  const MeshLimitWatch limit;
  EXPECT_EQ(mesh_se_at_point(4.5f, 0.5f, -1).code, kStatusModelLimit);
  EXPECT_TRUE(limit.hit());
  EXPECT_EQ(limit.text(), "Model limit reached: nodes (80000 at most, 79999 in use)");
  EXPECT_EQ(test::model_print(), before);
  EXPECT_EQ(get_numse(), 0);
}

TEST(Coherence, ChainsTouchingTheCycleOrOnItsBoundaryAreNoIslands) {
  const int a = add_node(0, 0), b = add_node(2, 0), c = add_node(2, 2), d = add_node(0, 2);
  add_chain(a, b);
  add_chain(b, c);
  add_chain(c, d);
  add_chain(d, a);
  SeCycle cycle;
  float mx, my, len;
  ASSERT_EQ(def_se_ndchs_senc(1.5f, 1.9f, false, cycle, mx, my, len), kCycleFound);
  add_chain(b, add_node(1, 1));                  // hangs into the region from the cycle
  add_chain(add_node(0, 1), add_node(1, 1.5f));  // starts on the boundary
  EXPECT_EQ(spel_coher(cycle.x, cycle.y, cycle.chains), 1);
}

TEST(Coherence, AnIslandCountsByItsStartNodeInsideTheCycleNotInsideItsBox) {
  // A U-shaped cycle (clockwise, notch from above between x = 1 and 2 down to y = 1) and one
  // island chain of length 0.1 per case; 0 when the island is joined, 1 when there is none.
  struct Case {
    const char* name;
    float x, y;
    int result;
  };
  const Case cases[] = {
      {"inside just above the bottom", 0.5f, 0.001f, 0},
      {"on the bottom edge, which the crossing test counts inside", 0.5f, 0.0f, 0},
      {"inside the right leg near its top corner", 2.85f, 2.95f, 0},
      {"in the notch: inside the box, outside the cycle", 1.4f, 2.0f, 1},
      {"below the cycle", 0.5f, -0.5f, 1},
      {"on the level of the top edges", 0.5f, 3.0f, 1},
      {"beside the cycle on the left", -0.01f, 1.0f, 1},
      {"beside the cycle on the right", 3.01f, 1.0f, 1},
  };
  const std::vector<std::pair<float, float>> corners = {{0, 0}, {0, 3}, {1, 3}, {1, 1},
                                                        {2, 1}, {2, 3}, {3, 3}, {3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    std::vector<int> nodes;
    for (const auto& [x, y] : corners) nodes.push_back(add_node(x, y));
    for (std::size_t i = 0; i < nodes.size(); ++i) add_chain(nodes[i], nodes[(i + 1) % nodes.size()]);
    SeCycle cycle;
    float mx, my, len;
    ASSERT_EQ(def_se_ndchs_senc(0.5f, 0.5f, false, cycle, mx, my, len), kCycleFound);
    ASSERT_EQ(cycle.nchains(), 8);
    add_chain(add_node(c.x, c.y), add_node(c.x - 0.1f, c.y));
    EXPECT_EQ(spel_coher(cycle.x, cycle.y, cycle.chains), c.result);
  }
}

// The island is joined to the vertex nearest to its start node however close two vertices
// lie: from (0, 0), the vertex (4.0000005, 2.9999993) lies at 4.99999995, nearer than (3, 4)
// at 5, though single-precision squares sum to 25 for both.
TEST(Coherence, TheIslandJoinsTheNearerOfTwoAlmostEquallyDistantVertices) {
  reset_state();
  const float bx = 4.000000476837158f, by = 2.9999992847442627f;
  ASSERT_LT(static_cast<double>(bx) * bx + static_cast<double>(by) * by, 25.0);
  const std::vector<std::pair<float, float>> corners = {{3, 4}, {bx, by}, {10, -10}, {-10, -10},
                                                        {-10, 10}};
  SeCycle cycle;
  std::vector<int> nodes;
  for (const auto& [x, y] : corners) {
    nodes.push_back(add_node(x, y));
    cycle.x.push_back(x);
    cycle.y.push_back(y);
  }
  for (std::size_t i = 0; i < nodes.size(); ++i)
    cycle.chains.push_back(add_chain(nodes[i], nodes[(i + 1) % nodes.size()]));
  add_chain(add_node(0, 0), add_node(0.5f, 0));
  EXPECT_EQ(spel_coher(cycle.x, cycle.y, cycle.chains), 0);
  auto chains_at = [](int node) {
    int n = 0;
    for (const test::Chain& c : test::chains())
      if (std::abs(c.start) == node || std::abs(c.end) == node) ++n;
    return n;
  };
  EXPECT_EQ(chains_at(nodes[1]), 3) << "the run ends at the nearer vertex";
  EXPECT_EQ(chains_at(nodes[0]), 2);
}

TEST(Coherence, MissingIslandNodeStopsTheRun) {
  const int a = add_node(0, 0), b = add_node(2, 0), c = add_node(2, 2), d = add_node(0, 2);
  add_chain(a, b);
  add_chain(b, c);
  add_chain(c, d);
  add_chain(d, a);
  const int s = add_node(1, 1), e = add_node(1.2f, 1);
  add_chain(s, e);
  SeCycle cycle;
  float mx, my, len;
  ASSERT_EQ(def_se_ndchs_senc(1.9f, 0.1f, false, cycle, mx, my, len), kCycleFound);
  db().nod_table.flag[static_cast<std::size_t>(e)] = 0;
  EXPECT_EQ(test::stop_text([&] { spel_coher(cycle.x, cycle.y, cycle.chains); }),
            " Data structure error: subroutine SPEL_COHER");
}

}  // namespace
}  // namespace quelm::model
