#include "model/mesh/mesh_sliver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/db_test_helpers.h"
#include "model/mesh/element_order.h"
#include "model/mesh/mesh_shape.h"

namespace quelm::model {
namespace {

using test::add_chain;
using test::add_element;
using test::add_node;
using test::add_se;
using test::element_nodes;

std::vector<std::int32_t> se_elements(int se) {
  std::vector<std::int32_t> elements;
  int key = se;
  get_se_ele(2, key, elements);
  return elements;
}

// Two superelements on either side of the chain F-G on the x axis: S above holds the sliver
// (F, G, H) and the triangle (F, H, L) across H-F; N below holds (G, F, K).
struct Fixture {
  int s = 0, n = 0;
  int f = 0, g = 0, h = 0, l = 0, k = 0;
  int fg = 0;  // the chain F-G
  int sliver = 0, upper = 0, lower = 0;
  std::vector<int> outline;
};

// h_rel: height of H above F-G in units of |F G|; angle_l: the angle of (F, H, L) at L facing
// H-F, degrees.
Fixture make_fixture(double h_rel, double angle_l = 150.0, int code_h = 0) {
  Fixture x;
  x.s = add_se();
  x.n = add_se();
  const double w = 0.1;
  x.f = add_node(0.0f, 0.0f);
  x.g = add_node(static_cast<float>(w), 0.0f);
  nxt_nkey(x.h);
  writ_nod(x.h, 0, code_h, 0, 0, static_cast<float>(w / 2), static_cast<float>(h_rel * w), 0.0f,
           0.0f);
  // L on the far side of H-F, on the perpendicular bisector of H-F, seeing H-F under angle_l.
  const double hx = w / 2, hy = h_rel * w;
  const double mx = hx / 2, my = hy / 2, len = std::hypot(hx, hy);
  const double d = (len / 2) / std::tan(angle_l * std::numbers::pi / 360.0);
  const double nx = -hy / len, ny = hx / len;  // left of F -> H
  x.l = add_node(static_cast<float>(mx + d * nx), static_cast<float>(my + d * ny));
  x.k = add_node(static_cast<float>(w / 2), static_cast<float>(-w / 2));
  const int tl = add_node(0.0f, static_cast<float>(w)), tr = add_node(static_cast<float>(w), static_cast<float>(w));
  const int bl = add_node(0.0f, static_cast<float>(-w)), br = add_node(static_cast<float>(w), static_cast<float>(-w));
  x.fg = add_chain(x.f, x.g);
  // S clockwise: G -> F -> TL -> TR; N clockwise: F -> G -> BR -> BL.
  writ_se_ndchn(x.s, std::vector<std::int32_t>{-x.fg, add_chain(x.f, tl), add_chain(tl, tr),
                                               add_chain(tr, x.g)});
  writ_se_ndchn(x.n, std::vector<std::int32_t>{x.fg, add_chain(x.g, br), add_chain(br, bl),
                                               add_chain(bl, x.f)});
  x.sliver = add_element(1, x.s, {x.f, x.g, x.h});
  x.upper = add_element(1, x.s, {x.f, x.h, x.l});
  x.lower = add_element(1, x.n, {x.g, x.f, x.k});
  x.outline = {x.g, x.f, tl, tr};
  return x;
}

TEST(SliverRepair, SplitsAFlatBoundaryTriangleOnlyWhenItsCornerIsCloseEnough) {
  struct Case {
    double h_rel;
    int changed;
  };
  const Case cases[] = {{0.24, 1}, {0.26, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h_rel);
    reset_state();
    Fixture x = make_fixture(c.h_rel);
    std::vector<std::int32_t> elements = se_elements(x.s), touched;
    EXPECT_EQ(mesh_improve_se(x.s, elements, touched, x.outline), c.changed);
    EXPECT_EQ(get_numel(), c.changed ? 5 : 3);
    EXPECT_EQ(touched, c.changed ? std::vector<std::int32_t>{x.n} : std::vector<std::int32_t>{});
  }
}

TEST(SliverRepair, SplitsTheSliverTheTriangleAcrossAndTheChainAtTheFoot) {
  Fixture x = make_fixture(0.1);
  std::vector<std::int32_t> elements = se_elements(x.s), touched;
  ASSERT_EQ(mesh_improve_se(x.s, elements, touched, x.outline), 1);
  // The new corner at the foot of H, in the middle of F-G.
  const int n = get_numnd();
  float nx, ny;
  node_xy(n, nx, ny);
  EXPECT_FLOAT_EQ(nx, 0.05f);
  EXPECT_FLOAT_EQ(ny, 0.0f);
  std::vector<std::vector<int>> upper, lower;
  for (std::int32_t e : se_elements(x.s)) upper.push_back(element_nodes(e));
  for (std::int32_t e : se_elements(x.n)) lower.push_back(element_nodes(e));
  EXPECT_NE(std::find(upper.begin(), upper.end(), std::vector<int>{x.f, n, x.h}), upper.end());
  EXPECT_NE(std::find(upper.begin(), upper.end(), std::vector<int>{n, x.g, x.h}), upper.end());
  EXPECT_NE(std::find(lower.begin(), lower.end(), std::vector<int>{x.g, n, x.k}), lower.end());
  EXPECT_NE(std::find(lower.begin(), lower.end(), std::vector<int>{n, x.f, x.k}), lower.end());
  EXPECT_EQ(check_mesh_shapes(), 1);
  // F-G is now F-N and N-G, in both boundaries in their own directions.
  int chain = x.fg, start, end, mid;
  read_ndchn(2, chain, start, end, mid);
  EXPECT_EQ(start, x.f);
  EXPECT_EQ(end, n);
  std::vector<std::int32_t> upper_chains, lower_chains;
  int key = x.s;
  read_se_ndchn(2, key, upper_chains);
  key = x.n;
  read_se_ndchn(2, key, lower_chains);
  ASSERT_EQ(lower_chains.size(), 5u);
  EXPECT_EQ(lower_chains[0], x.fg);
  const int second = lower_chains[1];
  read_ndchn(2, chain = second, start, end, mid);
  EXPECT_EQ(start, n);
  EXPECT_EQ(end, x.g);
  ASSERT_EQ(upper_chains.size(), 5u);
  EXPECT_EQ(upper_chains[0], -second);
  EXPECT_EQ(upper_chains[1], -x.fg);
}

TEST(SliverRepair, JoinsAHalfWithItsNeighbourWhenBothFacingAnglesAreNearlyRight) {
  struct Case {
    double angle;  // at L, facing H-F; the half's angle at the new corner is 90
    bool joined;
  };
  const Case cases[] = {{110.0, true}, {115.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    reset_state();
    Fixture x = make_fixture(0.2, c.angle);
    std::vector<std::int32_t> elements = se_elements(x.s), touched;
    ASSERT_EQ(mesh_improve_se(x.s, elements, touched, x.outline), 1);
    int quads = 0;
    for (std::int32_t e : se_elements(x.s)) {
      if (element_nodes(e).size() == 4) {
        ++quads;
        EXPECT_EQ(element_nodes(e), (std::vector<int>{get_numnd(), x.h, x.l, x.f}));
      }
    }
    EXPECT_EQ(quads, c.joined ? 1 : 0);
    // The joined elements leave the list.
    EXPECT_EQ(std::count(elements.begin(), elements.end(), x.upper), c.joined ? 0 : 1);
    EXPECT_EQ(check_mesh_shapes(), 1);
  }
}

TEST(SliverRepair, LeavesTrianglesThatAreNotBoundarySlivers) {
  struct Case {
    std::string name;
    int code_h;
    bool single_superelement;
    double h_rel;
  };
  const Case cases[] = {
      {"periodic corner", 3, false, 0.1},
      {"boundary edge not the longest", 0, false, 1.0},
      {"one superelement only", 0, true, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    Fixture x = make_fixture(c.h_rel, 150.0, c.code_h);
    if (c.single_superelement) {
      del_ele(x.lower);
      del_se(x.n);
    }
    const int elements_before = get_numel();
    std::vector<std::int32_t> elements = se_elements(x.s), touched;
    EXPECT_EQ(mesh_improve_se(x.s, elements, touched, x.outline), 0);
    EXPECT_EQ(get_numel(), elements_before);
  }
}

// A sliver whose split the node, node-chain, element or boundary-cell table has no room for is
// left as it is, with no key taken that the table has no room for. (The split took its keys as
// it went and ended the program with the integrity stop of NXT_NKEY, NXT_NCKEY, NXT_EKEY or,
// the cells of the two boundary lists that hold the chain at the foot, NXT_SENCPTR.) A split of
// first-order triangles takes a node, a node chain, two elements and two boundary cells.
TEST(SliverRepair, LeavesASliverTheTablesHaveNoRoomToSplit) {
  struct Case {
    const char* what;
    int free_nodes, free_chains, free_elements, free_cells;  // -1: as the fixture leaves it
    int changed;
  };
  const Case cases[] = {
      {"no node free", 0, -1, -1, -1, 0},
      {"no node chain free", -1, 0, -1, -1, 0},
      {"one element free", -1, -1, 1, -1, 0},
      {"one boundary cell free", -1, -1, -1, 1, 0},
      {"the room it needs, to the last slot", 1, 1, 2, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    Fixture x = make_fixture(0.1);
    // Records away from the work: lone nodes, chains of a lone node to itself, elements
    // without nodes, the boundary list of a superelement away from the work.
    if (c.free_cells >= 0) test::fill_se_chain_cells(c.free_cells);
    const int lone = add_node(-0.5f, -0.9f);
    if (c.free_chains >= 0)
      while (get_numnc() < kMaxNodeChains - c.free_chains) add_chain(lone, lone);
    if (c.free_nodes >= 0) test::fill_nodes(c.free_nodes);
    if (c.free_elements >= 0) {
      while (get_numel() < kMaxElements - c.free_elements) {
        int key = 0;
        nxt_ekey(key);
        writ_ele(key, 0, 0, 1.0f, 1.0f, 0.0f, 0.0f);
      }
    }
    const int nodes = get_numnd(), chains = get_numnc(), elements_before = get_numel();
    const int cells = db().db_counters[NUMSND];
    const std::vector<std::int32_t> sliver = element_nodes(x.sliver);
    std::vector<std::int32_t> elements = se_elements(x.s), touched;
    int changed = -1;
    EXPECT_EQ(test::stop_text([&] {
                changed = mesh_improve_se(x.s, elements, touched, x.outline);
              }),
              "<no stop>");
    EXPECT_EQ(changed, c.changed);
    if (c.changed == 0) {
      EXPECT_EQ(get_numnd(), nodes);
      EXPECT_EQ(get_numnc(), chains);
      EXPECT_EQ(get_numel(), elements_before);
      EXPECT_EQ(db().db_counters[NUMSND], cells);
      EXPECT_EQ(element_nodes(x.sliver), sliver);
    } else {
      EXPECT_EQ(get_numnd(), kMaxNodes);
      EXPECT_EQ(get_numnc(), kMaxNodeChains);
      EXPECT_EQ(get_numel(), kMaxElements);
      EXPECT_EQ(db().db_counters[NUMSND], kMaxSeNcCells);
    }
  }
}

TEST(SliverRepair, LeavesAMeshOfMixedOrders) {
  Fixture x = make_fixture(0.1);
  std::vector<std::int32_t> chains;
  int nchains = get_numnc();
  ASSERT_EQ(def_higher_order_ele(x.n, chains, nchains), 0);
  std::vector<std::int32_t> elements = se_elements(x.s), touched;
  EXPECT_EQ(mesh_improve_se(x.s, elements, touched, x.outline), 0);
}

TEST(SliverRepair, SplitsSecondOrderTrianglesIntoValidSecondOrderTriangles) {
  Fixture x = make_fixture(0.1);
  std::vector<std::int32_t> chains;
  for (int se : {x.s, x.n}) {
    int nchains = get_numnc();
    ASSERT_EQ(def_higher_order_ele(se, chains, nchains), 0);
  }
  std::vector<std::int32_t> elements = se_elements(x.s), touched;
  ASSERT_EQ(mesh_improve_se(x.s, elements, touched, x.outline), 1);
  EXPECT_EQ(check_mesh_shapes(), 1);
  // Every element is a six-node triangle whose middle nodes lie in the middle of their edges.
  for (int se : {x.s, x.n}) {
    for (std::int32_t e : se_elements(se)) {
      const std::vector<int> nodes = element_nodes(e);
      ASSERT_EQ(nodes.size(), 6u);
      for (std::size_t i = 0; i < 6; i += 2) {
        float ax, ay, mx, my, bx, by;
        node_xy(nodes[i], ax, ay);
        node_xy(nodes[i + 1], mx, my);
        node_xy(nodes[(i + 2) % 6], bx, by);
        EXPECT_NEAR(mx, (ax + bx) / 2, 1e-6f) << "element " << e;
        EXPECT_NEAR(my, (ay + by) / 2, 1e-6f) << "element " << e;
      }
    }
  }
  // The two halves of F-G carry middle nodes.
  std::vector<std::int32_t> lower_chains;
  int key = x.n;
  read_se_ndchn(2, key, lower_chains);
  for (int i = 0; i < 2; ++i) {
    int chain = std::abs(lower_chains[static_cast<std::size_t>(i)]), start, end, mid;
    read_ndchn(2, chain, start, end, mid);
    EXPECT_NE(mid, 0);
  }
}

TEST(SliverFoot, RejectsCornersTooHighOrTooFarFromTheMiddle) {
  struct Case {
    std::array<double, 2> h;
    bool reject;
  };
  const Case cases[] = {{{0.5, 0.24}, false},  {{0.5, 0.26}, true}, {{0.83, 0.1}, false},
                        {{0.84, 0.1}, true},   {{0.16, -0.1}, true}};
  for (const Case& c : cases) {
    std::array<double, 2> foot{};
    EXPECT_EQ(sliver_foot({0, 0}, {1, 0}, c.h, foot), c.reject) << c.h[0] << " " << c.h[1];
    EXPECT_DOUBLE_EQ(foot[0], c.h[0]);
    EXPECT_DOUBLE_EQ(foot[1], 0.0);
  }
}

}  // namespace
}  // namespace quelm::model
