/*
 * Checks how a superelement is classed for free or mapped meshing from its boundary, and how
 * quadrilaterals and the mesh order setting are treated when chains carry middle nodes. The first
 * tests pass bare rings of keys and coordinates, or lists of chain keys, straight to the
 * classifiers. The later ones build superelements in the model database and run def_se_typ, which
 * reads the boundary there and fills an SeRing. Settings and tables are reached through control()
 * and db(), so a test must set them before the call that depends on them.
 */
#include "model/regions/se_mesh_type.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/program_state.h"
#include "base/control_state.h"
#include "model/grid_mesh.h"
#include "model/db/db_elements.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/regions/se_classify.h"

namespace quelm::model {
namespace {

using test::add_chain;
using test::add_element;
using test::add_node;
using test::add_se;
using test::element_nodes;

// A clockwise rectangle ring with `na` steps along x and `nb` along y (straight sides).
struct Rect {
  // Keys are position numbers counted from 1, not database nodes, so a test can tell from a key
  // how far a ring was rotated. The three arrays run in parallel and must keep equal lengths.
  std::vector<std::int32_t> keys;
  std::vector<float> x, y;
};
// Each loop leaves out its end corner because the next loop starts with it, so no point appears
// twice and the ring has 2 * (na + nb) points. With na = 3 and nb = 5 that is 16 points, with
// corners at keys 1, 6, 9 and 14.
Rect rect_ring(int na, int nb) {
  Rect r;
  auto push = [&](float x, float y) {
    r.keys.push_back(static_cast<std::int32_t>(r.keys.size()) + 1);
    r.x.push_back(x);
    r.y.push_back(y);
  };
  // Clockwise from (0, 0): up the left side, along the top, down the right, back along the
  // bottom.
  for (int j = 0; j < nb; ++j) push(0.0f, static_cast<float>(j) / nb);
  for (int i = 0; i < na; ++i) push(2.0f * i / na, 1.0f);
  for (int j = nb; j > 0; --j) push(2.0f, static_cast<float>(j) / nb);
  for (int i = na; i > 0; --i) push(2.0f * i / na, 0.0f);
  return r;
}

// c1 and c3 have a middle node, c2 has none. One such chain out of two still counts as first
// order, while two out of three give the mixed class. Signs only give the walking direction and do
// not affect the result, and repeated keys are accepted.
TEST(SeClassification, ChainOrderClasses) {
  const int a = add_node(0, 0), b = add_node(1, 0), c = add_node(1, 1), m = add_node(0.5f, 0);
  const int c1 = add_chain(a, b, m), c2 = add_chain(b, c), c3 = add_chain(c, a, m);
  EXPECT_EQ(se_type_from_chains(std::vector<std::int32_t>{c1, c2}), kChainsFirstOrder);
  EXPECT_EQ(se_type_from_chains(std::vector<std::int32_t>{c1, -c2, c3}), kChainsMixed);
  EXPECT_EQ(se_type_from_chains(std::vector<std::int32_t>{c2, c2, -c2}), kChainsFirstOrder);
  EXPECT_EQ(se_type_from_chains(std::vector<std::int32_t>{c1, c3, -c1}), kChainsSecondOrder);
  // The list ends at its first 0.
  EXPECT_EQ(se_type_from_chains(std::vector<std::int32_t>{c1, c3, c1, 0, c2}), kChainsSecondOrder);
}

// The smaller division count comes back first whichever side the ring starts on: 3 by 5 and 5 by 3
// both give a = 3 and b = 5.
TEST(SeClassification, CornerTypes) {
  struct Case {
    const char* name;
    int na, nb;
    int type, side_a, side_b;
  };
  for (const Case& c : {Case{"equal sides", 3, 5, kSeMappedStraight, 3, 5},
                        Case{"longer first pair", 5, 3, kSeMappedStraight, 3, 5}}) {
    Rect r = rect_ring(c.na, c.nb);
    int a = 0, b = 0;
    EXPECT_EQ(se_type_from_corners(r.keys, r.x, r.y, a, b), c.type) << c.name;
    EXPECT_EQ(a, c.side_a) << c.name;
    EXPECT_EQ(b, c.side_b) << c.name;
  }
  // Unequal opposite sides: free.
  Rect r = rect_ring(3, 5);
  r.keys.push_back(99);
  r.x.push_back(1.0f / 3.0f);
  r.y.push_back(0.0f);
  std::swap(r.x.back(), r.x[r.x.size() - 2]);
  int a = 0, b = 0;
  EXPECT_EQ(se_type_from_corners(r.keys, r.x, r.y, a, b), kSeFree);
  // An L shape has a re-entrant corner.
  std::vector<std::int32_t> keys{1, 2, 3, 4, 5, 6};
  // Walking clockwise, the ring turns the other way at (1, 1), key 4; that single corner rules out
  // mapping.
  std::vector<float> lx{0, 0, 1, 1, 2, 2}, ly{0, 2, 2, 1, 1, 0};
  EXPECT_EQ(se_type_from_corners(keys, lx, ly, a, b), kSeFree);
}

TEST(SeClassification, MappedRingStartsAtTheChosenCorner) {
  // The first side (up the left, 5 steps) is the longer: the ring starts at the second corner,
  // the top left.
  Rect r = rect_ring(3, 5);
  int a = 0, b = 0;
  se_type_from_corners(r.keys, r.x, r.y, a, b);
  // The left side holds keys 1 to 5, so key 6 is the top left corner. Keys and coordinates must be
  // rotated together, or later lookups by position would pair a node with another node's place.
  EXPECT_EQ(r.keys.front(), 6);
  EXPECT_FLOAT_EQ(r.x.front(), 0.0f);
  EXPECT_FLOAT_EQ(r.y.front(), 1.0f);
}

// The flag is worked out from the chains present at each call: 1 with no chains, 2 when the only
// chain has a middle node, 3 once a chain without one joins it.
TEST(SeClassification, NodeChainOrderFlag) {
  ControlState& c = control();
  get_ndchn_order();
  EXPECT_EQ(c.ndchn_order_flag, 1.0f);
  const int a = add_node(0, 0), b = add_node(1, 0), m = add_node(0.5f, 0);
  add_chain(a, b, m);
  get_ndchn_order();
  EXPECT_EQ(c.ndchn_order_flag, 2.0f);
  add_chain(b, a);
  get_ndchn_order();
  EXPECT_EQ(c.ndchn_order_flag, 3.0f);
}

class SeMeshType : public testing::Test {
 protected:
  void SetUp() override { control().coord_system = kCoordCartesian; }
};

// The preset 7 and -1 show that ring and count are not even cleared for key 0.
TEST_F(SeMeshType, KeyZeroLeavesTheRingAlone) {
  SeRing ring;
  ring.nodes = {7};
  int type = 0, count = -1;
  EXPECT_EQ(def_se_typ(0, type, ring, count), 0);
  EXPECT_EQ(ring.nodes, std::vector<std::int32_t>{7});
  EXPECT_EQ(count, -1);
}

// The grid has 4 by 3 nodes, hence 3 by 2 steps and 2 * (2 + 3) = 10 boundary nodes. The type
// argument works both ways: 0 lets the function choose and returns its choice, while kSeFree on
// entry forces a free mesh even though the shape could be mapped.
TEST_F(SeMeshType, GridSuperelementIsMappedAndFreeOnRequest) {
  test::GridMesh g = test::make_grid(4, 3, 0.03f, 0.02f);
  SeRing ring;
  int type = 0, count = 0;
  def_se_typ(g.se[0], type, ring, count);
  EXPECT_EQ(type, kSeMappedStraight);
  EXPECT_EQ(ring.nodes.size(), 10u);
  EXPECT_EQ(ring.divisions_1, 2);
  EXPECT_EQ(ring.divisions_2, 3);
  EXPECT_EQ(count, 12);
  // Exact equality holds only if the ring's coordinates are still in step with its node keys after
  // the start corner has been chosen.
  for (std::size_t i = 0; i < ring.nodes.size(); ++i) {
    float x, y;
    node_xy(ring.nodes[i], x, y);
    EXPECT_EQ(x, ring.x[i]);
    EXPECT_EQ(y, ring.y[i]);
  }
  SeRing free_ring;
  type = kSeFree;
  def_se_typ(g.se[0], type, free_ring, count);
  EXPECT_EQ(type, kSeFree);
  EXPECT_EQ(free_ring.nodes.front(), g.node(0, 0));
}

TEST_F(SeMeshType, MiddleNodesJoinTheRingOnlyForMixedFirstOrderMeshing) {
  test::GridMesh g = test::make_grid(3, 3, 0.02f, 0.02f);
  // The bottom chain from (0,0) to (1,0) gets a middle node.
  const int mid = add_node(0.005f, 0.0f);
  NdchnTable& t = db().ndchn_table;
  t.ncnodmid[1] = mid;
  SeRing ring;
  int type = kSeFree, count = 0;
  control().mesh_order_setting = 1;
  def_se_typ(g.se[0], type, ring, count);
  EXPECT_NE(std::find(ring.nodes.begin(), ring.nodes.end(), mid), ring.nodes.end());
  control().mesh_order_setting = 2;
  // The same ring object is passed again, so its old nodes must be replaced rather than appended
  // to; otherwise the middle node of the first call would still be found.
  def_se_typ(g.se[0], type, ring, count);
  EXPECT_EQ(std::find(ring.nodes.begin(), ring.nodes.end(), mid), ring.nodes.end());
}

TEST_F(SeMeshType, MissingBoundaryNodeStopsTheRun) {
  test::GridMesh g = test::make_grid(3, 3, 0.02f, 0.02f);
  // A zero flag marks the node as absent while the boundary chains still refer to it.
  db().nod_table.flag[static_cast<std::size_t>(g.node(1, 0))] = 0;
  SeRing ring;
  int type = 0, count = 0;
  EXPECT_NE(test::stop_text([&] {
              def_se_typ(g.se[0], type, ring, count);
            }).find("Data structure error: subroutine DEF_SE_MESH"),
            std::string::npos);
}

// Two quadrilaterals side by side; the chain under the left one carries a middle node, the
// right one touches no such chain. A triangle elsewhere makes the mesh mixed.
TEST_F(SeMeshType, QuadrilateralAlongAChainWithAMiddleNodeBecomesThreeTriangles) {
  const int se = add_se();
  const int n00 = add_node(0, 0), n10 = add_node(0.01f, 0), n20 = add_node(0.02f, 0),
            n01 = add_node(0, 0.01f), n11 = add_node(0.01f, 0.01f), n21 = add_node(0.02f, 0.01f);
  const int m = add_node(0.005f, 0);
  const int c_bottom = add_chain(n00, n10, m);
  const int c2 = add_chain(n10, n20), c3 = add_chain(n20, n21), c4 = add_chain(n21, n11),
            c5 = add_chain(n11, n01), c6 = add_chain(n01, n00);
  // The chains were created counter-clockwise, so the boundary lists them in reverse order with
  // negative keys. This gives a clockwise walk from n00 up the left side.
  writ_se_ndchn(se, std::vector<std::int32_t>{-c6, -c5, -c4, -c3, -c2, -c_bottom});
  const int left = add_element(2, se, {n00, n10, n11, n01}, 0.5f, 0.1f, 0.2f);
  const int right = add_element(2, se, {n10, n20, n21, n11});
  const int other_se = add_se();
  const int t0 = add_node(1, 1), t1 = add_node(1.01f, 1), t2 = add_node(1, 1.01f),
            t3 = add_node(1.005f, 1), t4 = add_node(1.005f, 1.005f), t5 = add_node(1, 1.005f);
  // Corners and middle nodes alternate in a six-node triangle: t3 lies between t0 and t1, t4
  // between t1 and t2, t5 between t2 and t0.
  add_element(3, other_se, {t0, t3, t1, t4, t2, t5});
  se_split_mixed_quads();
  // The quadrilateral's key goes to the first new triangle.
  EXPECT_EQ(element_nodes(left).size(), 3u);
  EXPECT_EQ(element_nodes(right), (std::vector<std::int32_t>{n10, n20, n21, n11}));
  std::vector<std::int32_t> elements;
  int key = se;
  get_se_ele(2, key, elements);
  // The untouched right quadrilateral plus the three triangles that replace the left one.
  ASSERT_EQ(elements.size(), 4u);
  std::vector<std::vector<std::int32_t>> tris;
  for (int e : elements) {
    if (e == right) continue;
    EXPECT_EQ(db().ele_table.type[static_cast<std::size_t>(e)], 1);
    // The material values given to the left quadrilateral must be carried over to each of its
    // triangles.
    EXPECT_EQ(db().ele_table.reluc_1[static_cast<std::size_t>(e)], 0.5f);
    EXPECT_EQ(db().ele_table.mag_2[static_cast<std::size_t>(e)], 0.2f);
    tris.push_back(element_nodes(e));
  }
  // The bottom side is cut at m, and m is joined to both upper corners. All three triangles keep
  // the counter-clockwise node order of the quadrilateral.
  const std::vector<std::vector<std::int32_t>> expected{
      {n00, m, n01}, {m, n10, n11}, {n01, m, n11}};
  EXPECT_EQ(tris, expected);
  std::vector<std::int32_t> at_m;
  key = m;
  read_nd_ele(2, key, 10, at_m);
  // The lists from nodes to elements must be updated as well: m belonged to no element before the
  // split and is a corner of all three triangles after it.
  EXPECT_EQ(at_m.size(), 3u);
}

TEST_F(SeMeshType, HigherOrderWithAllChainsSecondOrderOnlyResetsTheSetting) {
  test::GridMesh g = test::make_grid(3, 3, 0.02f, 0.02f);
  NdchnTable& t = db().ndchn_table;
  // Every chain gets a middle node, so no first-order chain is left. Their position off the grid
  // does not matter, as the test looks only at the setting, the element count and the nodes of one
  // element.
  for (int k = 1; k <= t.hwm; ++k) t.ncnodmid[static_cast<std::size_t>(k)] = add_node(-1, -1);
  control().mesh_order_setting = 2;
  const int elements = get_numel();
  se_to_higher_order();
  EXPECT_EQ(control().mesh_order_setting, 1);
  EXPECT_EQ(get_numel(), elements);
  EXPECT_EQ(element_nodes(g.elements[0]).size(), 3u);
}

}  // namespace
}  // namespace quelm::model
