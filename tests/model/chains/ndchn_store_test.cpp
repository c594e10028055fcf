#include "model/chains/ndchn_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_points_lines.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/chains/ndchn_line.h"
#include "model/ndchn_test_helpers.h"
#include "grf/view_state.h"

namespace quelm::model {
namespace ndchn_store_test {
namespace {

using test::add_chain;
using test::add_element;
using test::add_node;
using test::add_se;
using test::chains;
using test::joined;
using test::node_at;

void line(float x1, float y1, float x2, float y2, int count) {
  ndchn_line(x1, y1, x2, y2, count, 0.0f);
}

TEST(NodeChainStore, TenNodesGiveNineRecords) {
  line(0.0f, 0.0f, 0.9f, 0.0f, 10);
  EXPECT_EQ(get_numnd(), 10);
  ASSERT_EQ(get_numnc(), 9);
  auto c = chains();
  for (std::size_t i = 0; i < c.size(); ++i) {
    EXPECT_EQ(c[i].start, static_cast<int>(i) + 1);
    EXPECT_EQ(c[i].end, static_cast<int>(i) + 2);
    EXPECT_EQ(c[i].mid, 0);
  }
}

TEST(NodeChainStore, LayingTheSameChainAgainStoresNothing) {
  for (int count : {2, 10}) {
    quelm::reset_state();
    line(0.0f, 0.0f, 0.9f, 0.3f, count);
    line(0.0f, 0.0f, 0.9f, 0.3f, count);
    EXPECT_EQ(get_numnd(), count);
    EXPECT_EQ(get_numnc(), count - 1);
  }
}

TEST(NodeChainStore, PathBetweenTheEndsOfOneChainIsStoredWhenItLeavesThatChain) {
  // A polyline from one end node of a chain to its other end is that chain laid again only
  // while it runs along it (its chord, or its arc about the origin); one that leaves it, an arc
  // laid over a straight chord for one, is a path of its own and is stored beside it.
  struct Case {
    bool arc;      // the existing chain runs along the arc of radius 0.5 about the origin
    float mx, my;  // the middle point of the three-point polyline from (0.5, 0) to (0, 0.5)
    int new_chains;
  };
  const Case cases[] = {
      {false, 0.35355339f, 0.35355339f, 2},  // on the arc over the straight chord
      {false, 0.25f, 0.25f, 0},              // on the chord: the chain laid again
      {true, 0.35355339f, 0.35355339f, 0},   // on the arc of the arc chain
      {true, 0.5f, 0.5f, 2},                 // beyond the arc
  };
  for (const Case& c : cases) {
    quelm::reset_state();
    const int a = add_node(0.5f, 0.0f), b = add_node(0.0f, 0.5f);
    if (c.arc) {
      add_chain(-a, -b);
    } else {
      add_chain(a, b);
    }
    std::vector<float> x{0.5f, c.mx, 0.0f}, y{0.0f, c.my, 0.5f};
    int status = 0;
    ndchn_store(3, x, y, status, 1);
    EXPECT_EQ(get_numnc(), 1 + c.new_chains) << c.arc << " " << c.mx;
    EXPECT_EQ(get_numnd(), c.new_chains == 0 ? 2 : 3) << c.arc << " " << c.mx;
    if (c.new_chains == 0) continue;
    const int m = node_at(c.mx, c.my);
    EXPECT_TRUE(joined(a, m) && joined(m, b)) << c.arc << " " << c.mx;
    EXPECT_TRUE(joined(a, b));
  }
}

// A piece of no length (two points of a list that coincide, one point reached by two ways of
// computing it) is no chain: the chains beside it meet at one node.
TEST(NodeChainStore, APieceOfNoLengthIsNoChain) {
  struct Case {
    const char* what;
    std::vector<float> x, y;
    int arc, nodes, chains;
  } cases[] = {
      {"a lone piece", {0.3f, 0.3f}, {0.2f, 0.2f}, 0, 0, 0},
      {"in a polyline", {0.0f, 0.5f, 0.5f, 0.5f}, {0.0f, 0.0f, 0.0f, 0.5f}, 0, 3, 2},
      {"at the end of a polyline", {0.0f, 0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}, 0, 2, 1},
      {"in an arc", {0.5f, 0.35355339f, 0.35355339f, 0.0f}, {0.0f, 0.35355339f, 0.35355339f, 0.5f},
       1, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    quelm::reset_state();
    std::vector<float> x = c.x, y = c.y;
    int status = 0;
    store_ndchn_geom(x, y, static_cast<int>(x.size()), c.arc, c.arc != 0 ? 5 : 8, status);
    EXPECT_EQ(get_numnd(), c.nodes);
    EXPECT_EQ(get_numnc(), c.chains);
    for (const test::Chain& k : chains()) {
      float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      node_xy(std::abs(k.start), x0, y0);
      node_xy(std::abs(k.end), x1, y1);
      EXPECT_GT(std::hypot(x1 - x0, y1 - y0), 0.1f) << k.start << " " << k.end;
    }
  }
}

TEST(NodeChainStore, ReversedDuplicateIsDroppedToo) {
  line(0.0f, 0.0f, 0.9f, 0.0f, 4);
  line(0.9f, 0.0f, 0.0f, 0.0f, 4);
  EXPECT_EQ(get_numnc(), 3);
}

TEST(NodeChainStore, NodeChainSnapsEndsWithinTolerance) {
  // The window [-1, 1] x [-1, 1] gives the snap radius 2e-5 x 1.6 = 3.2e-5.
  line(0.0f, 0.0f, 0.5f, 0.0f, 2);
  line(0.0f, 0.5f, 0.5f + 2e-5f, 1e-5f, 2);
  EXPECT_EQ(get_numnd(), 3);
  int end = node_at(0.5f, 0.0f);
  ASSERT_NE(end, 0);
  EXPECT_TRUE(joined(node_at(0.0f, 0.5f), end));
}

TEST(NodeChainStore, EndOnAnExistingChainSplitsIt) {
  line(0.0f, 0.0f, 1.0f, 0.0f, 2);
  line(0.4f, 0.5f, 0.4f, 0.0f, 2);
  EXPECT_EQ(get_numnd(), 4);
  EXPECT_EQ(get_numnc(), 3);
  int split = node_at(0.4f, 0.0f);
  ASSERT_NE(split, 0);
  EXPECT_TRUE(joined(node_at(0.0f, 0.0f), split));
  EXPECT_TRUE(joined(split, node_at(1.0f, 0.0f)));
  EXPECT_TRUE(joined(node_at(0.4f, 0.5f), split));
}

TEST(NodeChainStore, ChainThroughAnExistingEndNodeIsSplitThere) {
  line(0.3f, 0.0f, 0.3f, 0.5f, 2);
  line(0.0f, 0.0f, 1.0f, 0.0f, 2);
  EXPECT_EQ(get_numnd(), 4);
  EXPECT_EQ(get_numnc(), 3);
  int tee = node_at(0.3f, 0.0f);
  EXPECT_TRUE(joined(node_at(0.0f, 0.0f), tee));
  EXPECT_TRUE(joined(tee, node_at(1.0f, 0.0f)));
}

TEST(NodeChainStore, CrossingChainsAreSplitWithASharedNode) {
  line(0.0f, 0.0f, 1.0f, 1.0f, 2);
  line(0.0f, 1.0f, 1.0f, 0.0f, 2);
  EXPECT_EQ(get_numnd(), 5);
  ASSERT_EQ(get_numnc(), 4);
  int centre = node_at(0.5f, 0.5f);
  ASSERT_NE(centre, 0);
  for (auto [x, y] : {std::pair{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}}) {
    EXPECT_TRUE(joined(centre, node_at(x, y))) << x << " " << y;
  }
}

TEST(NodeChainStore, MultiNodeChainCrossingSplitsOnlyTheCrossedSegment) {
  line(0.0f, 0.0f, 0.9f, 0.0f, 4);     // nodes at 0, 0.3, 0.6, 0.9
  line(0.45f, -0.3f, 0.45f, 0.3f, 3);  // nodes at -0.3, 0, 0.3
  EXPECT_EQ(get_numnd(), 7);           // the middle node of the second chain is the crossing
  EXPECT_EQ(get_numnc(), 6);
  int cross = node_at(0.45f, 0.0f);
  EXPECT_TRUE(joined(node_at(0.3f, 0.0f), cross));
  EXPECT_TRUE(joined(cross, node_at(0.6f, 0.0f)));
}

TEST(NodeChainStore, PickDistanceIsTheSameBeforeAndAfter) {
  grf::view().max_dist = 0.0033f;
  line(0.0f, 0.0f, 1.0f, 0.0f, 3);
  EXPECT_EQ(grf::view().max_dist, 0.0033f);
}

TEST(NodeChainStore, ContourOnlyModeOnlyDrawsAndSetsStatusZero) {
  control().ndchn_with_nodes = 0;
  std::vector<float> x{0.0f, 0.5f, 1.0f}, y{0.0f, 0.1f, 0.0f};
  int status = 7;
  ndchn_store(3, x, y, status, 1);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(get_numnd(), 0);
}

TEST(NodeChainStore, GeometryModeWritesPointsAndLines) {
  std::vector<float> x{0.0f, 0.5f, 1.0f}, y{0.0f, 0.0f, 0.5f};
  int status = 0;
  ndchn_store(3, x, y, status, 0);
  EXPECT_EQ(get_numpt(), 3);
  EXPECT_EQ(get_numln(), 2);
  EXPECT_EQ(get_numnd(), 0);
}

// The unit square as a superelement bounded by four chains and meshed with two triangles.
struct MeshedSquare {
  int se;
  MeshedSquare() {
    int a = add_node(0, 0), b = add_node(1, 0), c = add_node(1, 1), d = add_node(0, 1);
    std::vector<std::int32_t> bnd{add_chain(a, b), add_chain(b, c), add_chain(c, d),
                                  add_chain(d, a)};
    se = add_se();
    writ_se_ndchn(se, bnd);
    add_element(1, se, {a, b, c});
    add_element(1, se, {a, c, d});
  }
};

TEST(NodeChainStore, ChainOverAMeshDeletesThatMesh) {
  MeshedSquare sq;
  line(0.2f, 0.3f, 0.4f, 0.3f, 2);
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(get_numse(), 0);
  EXPECT_EQ(get_numnc(), 5);
}

TEST(NodeChainStore, ElementWithoutSuperelementStopsTheStoreWithAMessage) {
  int a = add_node(0, 0), b = add_node(1, 0), c = add_node(0, 1);
  add_chain(a, b);
  add_element(1, 0, {a, b, c});
  testing::internal::CaptureStderr();
  line(0.1f, 0.1f, 0.3f, 0.1f, 2);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Data error: Goto Mesh: Delete Mesh, Define Mesh new"), std::string::npos);
  EXPECT_EQ(get_numnc(), 1);
}

TEST(NodeChainStore, SecondOrderMeshGivesEachRecordAMiddleNode) {
  // A second-order element somewhere else makes the mesh second order.
  int n[6];
  for (int i = 0; i < 6; ++i) n[i] = add_node(5.0f + static_cast<float>(i), 5.0f);
  add_element(3, add_se(), {n[0], n[1], n[2], n[3], n[4], n[5]});
  control().ndchn_order_flag = 2.0f;
  struct Case {
    int coord;
    float x1, y1, x2, y2;
    float mx, my;
  };
  const Case cases[] = {
      {kCoordCartesian, 0.5f, 0.0f, 0.0f, 0.5f, 0.25f, 0.25f},
      // Polar mean across the negative x axis: radius 0.5 at -135 degrees.
      {kCoordPolar, 0.0f, -0.5f, -0.5f, 0.0f, -0.35355339f, -0.35355339f},
  };
  for (const Case& c : cases) {
    control().coord_system = c.coord;
    line(c.x1, c.y1, c.x2, c.y2, 2);
    auto all = chains();
    ASSERT_FALSE(all.empty());
    int mid = all.back().mid;
    ASSERT_NE(mid, 0);
    float x, y;
    node_xy(mid, x, y);
    EXPECT_NEAR(x, c.mx, 1e-6f);
    EXPECT_NEAR(y, c.my, 1e-6f);
  }
}

// Fills the node-chain table up to `free_chains` free slots (chains between two nodes far from
// the store's work) and then the node table up to `free_nodes` (lone nodes); -1 leaves a table.
void fill_tables(int free_nodes, int free_chains) {
  if (free_chains >= 0) {
    const int a = add_node(-0.9f, -0.9f), b = add_node(-0.9f, -0.8f);
    while (get_numnc() < kMaxNodeChains - free_chains) add_chain(a, b);
  }
  if (free_nodes >= 0) {
    while (get_numnd() < kMaxNodes - free_nodes) add_node(-0.5f, -0.9f);
  }
}

// A store that would write more nodes or node chains than the tables have room for is refused
// before it writes any of them: the refusal names the table, the model keeps its records. (The
// store took its keys as it went and ended the program with the integrity stop of NXT_NKEY or
// NXT_NCKEY.) With the room it needs, to the last slot, it is laid.
TEST(NodeChainStore, AStoreTheTablesHaveNoRoomForIsRefusedByName) {
  enum class Before { none, diagonal, base_line };
  struct Case {
    const char* what;
    Before existing;
    bool second_order;
    int free_nodes, free_chains;
    float x1, y1, x2, y2;
    const char* refusal;  // empty: laid
  };
  const Case cases[] = {
      {"a segment, one node left", Before::none, false, 1, -1, 0.0f, 0.5f, 1.0f, 0.5f,
       "Model limit reached: nodes (80000 at most, 79999 in use)"},
      {"a segment, no node chain left", Before::none, false, -1, 0, 0.0f, 0.5f, 1.0f, 0.5f,
       "Model limit reached: node chains (80000 at most, 80000 in use)"},
      {"a segment of a second-order model, its ends' room but not its middle node's",
       Before::none, true, 2, -1, 0.0f, 0.5f, 1.0f, 0.5f,
       "Model limit reached: nodes (80000 at most, 79998 in use)"},
      {"a crossing, no node left", Before::diagonal, false, 0, -1, 0.0f, 1.0f, 1.0f, 0.0f,
       "Model limit reached: nodes (80000 at most, 80000 in use)"},
      {"an end on a chain, no node chain left", Before::base_line, false, -1, 0, 0.4f, 0.5f,
       0.4f, 0.0f, "Model limit reached: node chains (80000 at most, 80000 in use)"},
      {"a crossing with the room it needs", Before::diagonal, false, 3, 3, 0.0f, 1.0f, 1.0f,
       0.0f, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    quelm::reset_state();
    if (c.second_order) {
      // A second-order element away from the work makes the mesh second order.
      int n[6];
      for (int i = 0; i < 6; ++i) n[i] = add_node(0.5f + 0.05f * static_cast<float>(i), -0.9f);
      add_element(3, add_se(), {n[0], n[1], n[2], n[3], n[4], n[5]});
      control().ndchn_order_flag = 2.0f;
    }
    if (c.existing == Before::diagonal) line(0.0f, 0.0f, 1.0f, 1.0f, 2);
    if (c.existing == Before::base_line) line(0.0f, 0.0f, 1.0f, 0.0f, 2);
    fill_tables(c.free_nodes, c.free_chains);
    const int nodes = get_numnd(), records = get_numnc();
    const auto laid_before = chains();
    const ChainRoomWatch room;
    EXPECT_EQ(test::stop_text([&] { line(c.x1, c.y1, c.x2, c.y2, 2); }), "<no stop>");
    if (*c.refusal == '\0') {
      EXPECT_FALSE(room.hit());
      EXPECT_EQ(get_numnd(), kMaxNodes);
      EXPECT_EQ(get_numnc(), kMaxNodeChains);
      continue;
    }
    ASSERT_TRUE(room.hit());
    EXPECT_EQ(room.text(), c.refusal);
    EXPECT_EQ(get_numnd(), nodes);
    EXPECT_EQ(get_numnc(), records);
    const auto laid_after = chains();
    ASSERT_EQ(laid_after.size(), laid_before.size());
    for (std::size_t i = 0; i < laid_after.size(); ++i) {
      EXPECT_EQ(laid_after[i].start, laid_before[i].start);
      EXPECT_EQ(laid_after[i].end, laid_before[i].end);
    }
  }
}

TEST(FindNodeChainPoint, FindsEndNodesThenPointsOnChains) {
  line(0.0f, 0.0f, 1.0f, 0.0f, 2);
  struct Case {
    float x, y;
    int kind;
    int hit;
    float fx, fy;
  };
  // Kind 1 searches within 0.8 x 0.012 x 1.6 = 0.01536.
  const Case cases[] = {
      {0.01f, 0.005f, 1, kHitEndNode, 0.0f, 0.0f},
      {0.5f, 0.01f, 1, kHitChain, 0.5f, 0.0f},
      {0.5f, 0.02f, 1, kHitNone, 0.5f, 0.02f},
      {0.5f, 0.01f, 5, kHitNone, 0.5f, 0.01f},
  };
  for (const Case& c : cases) {
    float x = c.x, y = c.y;
    int hit = -1, node = 0, chain = -1;
    find_ndchn_point(x, y, hit, c.kind, node, chain);
    EXPECT_EQ(hit, c.hit) << c.x << " " << c.y;
    EXPECT_NEAR(x, c.fx, 1e-6f);
    EXPECT_NEAR(y, c.fy, 1e-6f);
    EXPECT_EQ(chain, c.hit == kHitEndNode ? 1 : 0);
    EXPECT_EQ(node, c.hit == kHitEndNode ? 1 : 0);
  }
}

TEST(FindNodeChainPoint, ExcludedNodeIsPassedOver) {
  line(0.0f, 0.0f, 0.01f, 0.0f, 2);
  float x = 0.001f, y = 0.0f;
  int hit, node = 1, chain;
  find_ndchn_point(x, y, hit, 1, node, chain);
  EXPECT_EQ(hit, kHitEndNode);
  EXPECT_EQ(node, 2);
}

TEST(FindNodeChainPoint, ArcChainIsFollowedAlongTheArc) {
  int a = add_node(1, 0), b = add_node(0, 1);
  add_chain(-a, -b);
  float x = 0.72f, y = 0.72f;  // near the arc's middle, well off the chord
  int hit, node = 0, chain;
  find_ndchn_point(x, y, hit, 99, node, chain);
  EXPECT_EQ(hit, kHitChain);
  EXPECT_NEAR(std::hypot(x, y), 1.0f, 1e-5f);
  EXPECT_NEAR(std::atan2(y, x), 0.78539816f, 1e-5f);
}

TEST(FindNodeChainPoint, ArcAcrossTheNegativeXAxisIsProjectedOnItsBranch) {
  int a = add_node(-1.0f, 0.1f), b = add_node(-1.0f, -0.1f);
  add_chain(-a, -b);
  float x = -1.0f, y = -0.01f;
  int hit, node = 0, chain;
  find_ndchn_point(x, y, hit, 99, node, chain);
  EXPECT_EQ(hit, kHitChain);
  EXPECT_NEAR(std::hypot(x, y), std::hypot(1.0f, 0.1f), 1e-5f);
  EXPECT_LT(x, 0.0f);
}

}  // namespace
}  // namespace ndchn_store_test
}  // namespace quelm::model
