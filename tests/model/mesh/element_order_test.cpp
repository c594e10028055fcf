/*
 * Checks the change of triangles between three nodes (type 1) and six nodes (type 3), with the
 * chains and node codes that depend on it. def_higher_order_ele and def_lower_order_ele work on
 * one superelement, change_ele_order on the whole model, and set_mid_node_bcond gives codes to the
 * middle nodes of the outer boundary. In a raised node list the corners stand at 0, 2 and 4, and
 * the middle node of each edge follows the corner the edge starts from, so index 5 belongs to the
 * edge from the last corner to the first. Node counts are compared exactly, so a test relies on
 * starting from an empty model.
 */
#include "model/mesh/element_order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/geometry/coord_helpers.h"
#include "model/db_test_helpers.h"
#include "model/mesh/mesh_shape.h"

namespace quelm::model {
namespace {

using test::add_chain;
using test::add_element;
using test::add_node;
using test::add_se;
using test::element_nodes;

// The read fills the whole record; the fields not asked for go to locals that are dropped.
int type_of(int element) {
  int key = element, type = 0, se = 0;
  float r1, r2, m1, m2;
  read_ele(2, key, type, se, r1, r2, m1, m2);
  return type;
}

// The result is 0 when the chain has no middle node, as after lowering.
int chain_middle(int chain) {
  int key = chain, start, end, mid;
  read_ndchn(2, key, start, end, mid);
  return mid;
}

// A unit square superelement bounded by four chains, cut into two triangles along a-c.
struct Square {
  int se = 0;
  int a = 0, b = 0, c = 0, d = 0;
  // Kept in the order a-b, b-c, c-d, d-a; the tests pick a side by its index.
  std::vector<int> chains;
  int t1 = 0, t2 = 0;
};

// The chains run clockwise but both triangles are listed counter-clockwise, which the shape check
// needs. Each call makes its own nodes and chains, so two squares side by side share none even
// where their corners coincide.
Square make_square(float x0 = 0.0f, float y0 = 0.0f) {
  Square s;
  s.se = add_se();
  s.a = add_node(x0, y0);
  s.b = add_node(x0, y0 + 1);
  s.c = add_node(x0 + 1, y0 + 1);
  s.d = add_node(x0 + 1, y0);
  // The boundary clockwise: a -> b -> c -> d.
  s.chains = {add_chain(s.a, s.b), add_chain(s.b, s.c), add_chain(s.c, s.d), add_chain(s.d, s.a)};
  writ_se_ndchn(s.se, std::vector<std::int32_t>(s.chains.begin(), s.chains.end()));
  s.t1 = add_element(1, s.se, {s.a, s.c, s.b});
  s.t2 = add_element(1, s.se, {s.a, s.d, s.c});
  return s;
}

TEST(ElementOrder, RaisesTwoTrianglesWithOneSharedMiddleNode) {
  Square s = make_square();
  std::vector<std::int32_t> chains;
  int nchains = get_numnc();
  ASSERT_EQ(def_higher_order_ele(s.se, chains, nchains), 0);
  EXPECT_EQ(nchains, 4);
  // Two triangles have six edges but the diagonal is common to both: four sides and one diagonal
  // make five new nodes. A sixth would mean that the diagonal got two.
  EXPECT_EQ(get_numnd(), 4 + 5);
  EXPECT_EQ(type_of(s.t1), 3);
  EXPECT_EQ(type_of(s.t2), 3);
  // t1 lists a, c, b, so the middle of a-c is at index 1, of c-b at 3 and of b-a at 5. t2 lists a,
  // d, c and meets the diagonal as its closing edge c-a, so the same node stands at index 5 there.
  const std::vector<int> n1 = element_nodes(s.t1), n2 = element_nodes(s.t2);
  ASSERT_EQ(n1.size(), 6u);
  EXPECT_EQ((std::vector<int>{n1[0], n1[2], n1[4]}), (std::vector<int>{s.a, s.c, s.b}));
  // The edge a-c is the first edge of both.
  EXPECT_EQ(n1[1], n2[5]);
  float x, y;
  node_xy(n1[1], x, y);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_FLOAT_EQ(y, 0.5f);
  // Every outer chain has the middle node of its element edge.
  EXPECT_EQ(chain_middle(s.chains[0]), n1[5]);  // a-b: last edge of t1 (b -> a)
  EXPECT_EQ(chain_middle(s.chains[1]), n1[3]);  // b-c
  EXPECT_EQ(chain_middle(s.chains[2]), n2[3]);  // c-d
  EXPECT_EQ(chain_middle(s.chains[3]), n2[1]);  // d-a
  EXPECT_EQ(control().elem_order_flag, 2);
  EXPECT_EQ(check_mesh_shapes(), 1);
}

TEST(ElementOrder, UsesTheMiddleNodeAChainHasAlready) {
  Square s = make_square();
  const int mid = add_node(0.0f, 0.5f);
  int chain = s.chains[0];
  int start, end, old;
  read_ndchn(2, chain, start, end, old);
  // The chain's ends are written back as read and only the middle node is new. This has to happen
  // before the raise, which looks for it on the chain.
  rewr_ndchn(chain, start, end, mid);
  std::vector<std::int32_t> chains;
  int nchains = get_numnc();
  ASSERT_EQ(def_higher_order_ele(s.se, chains, nchains), 0);
  // Four new nodes instead of five: the side a-b takes the one its chain brought along.
  EXPECT_EQ(get_numnd(), 5 + 4);
  EXPECT_EQ(element_nodes(s.t1)[5], mid);
  EXPECT_EQ(chain_middle(s.chains[0]), mid);
}

TEST(ElementOrder, GivesAMiddleNodeTheCodeAndMeanPotentialOfEqualCornersOnly) {
  struct Case {
    std::string name;
    int code_a, code_b;
    int code;
    float potential;
  };
  const Case cases[] = {
      {"both code 1", 1, 1, 1, 0.5f},
      {"codes 1 and 0", 1, 0, 0, 0.0f},
      {"both periodic", 3, 3, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case builds its own small model, so nothing of the case before may remain in the
    // database.
    reset_state();
    const int se = add_se();
    int a, b;
    nxt_nkey(a);
    // The potentials are (0.2, 0.4) here and (0.8, 0) at the other end, so the mean is (0.5, 0.2).
    // It is expected only when both ends have code 1. Two ends of code 3 are equal as well, yet
    // the middle node gets code 0 and no potential.
    writ_nod(a, 0, c.code_a, 0, 0, 0.0f, 0.0f, 0.2f, 0.4f);
    nxt_nkey(b);
    writ_nod(b, 0, c.code_b, 0, 0, 1.0f, 0.0f, 0.8f, 0.0f);
    const int e = add_element(1, se, {a, b, add_node(0.5f, 1.0f)});
    // Only the edge a-b has a chain. It is the first edge of the element, so its middle node is
    // read at index 1 below.
    writ_se_ndchn(se, std::vector<std::int32_t>{add_chain(a, b)});
    std::vector<std::int32_t> chains;
    int nchains = 1;
    ASSERT_EQ(def_higher_order_ele(se, chains, nchains), 0);
    int mid = element_nodes(e)[1], bc, per, sv;
    float x, y, vr, vi;
    read_nod_raw(2, mid, bc, per, sv, x, y, vr, vi);
    EXPECT_EQ(bc, c.code);
    EXPECT_FLOAT_EQ(vr, c.potential);
    EXPECT_FLOAT_EQ(vi, c.code == 1 ? 0.2f : 0.0f);
  }
}

TEST(ElementOrder, PutsTheMiddleOfAnEdgeAlongAnArcOnTheArcInThePolarSystem) {
  // The test needs the polar system and takes it from the initial state, so it stops here if that
  // state changes.
  ASSERT_EQ(control().coord_system, kCoordPolar);
  const int se = add_se();
  float x, y;
  pol_to_cart(0.05f, 0.1f, x, y);
  const int a = add_node(0.05f, 0.0f), b = add_node(x, y);
  const int e = add_element(1, se, {a, b, add_node(0.03f, 0.002f)});
  writ_se_ndchn(se, std::vector<std::int32_t>{add_chain(a, b)});
  std::vector<std::int32_t> chains;
  int nchains = 1;
  ASSERT_EQ(def_higher_order_ele(se, chains, nchains), 0);
  node_xy(element_nodes(e)[1], x, y);
  float r, phi;
  cart_to_pol(x, y, r, phi);
  // The midpoint of the straight chord would lie at 0.05 x cos(0.05), about 0.04994. That is some
  // 6e-5 short of the arc and far outside the tolerance.
  EXPECT_NEAR(r, 0.05f, 1e-7f);
  EXPECT_NEAR(phi, 0.05f, 1e-6f);
}

TEST(ElementOrder, LowersToCornersAndListsEachMiddleNodeOnce) {
  Square s = make_square();
  std::vector<std::int32_t> chains;
  int nchains = get_numnc();
  ASSERT_EQ(def_higher_order_ele(s.se, chains, nchains), 0);
  NodeRemovalList removed;
  ASSERT_EQ(def_lower_order_ele(s.se, chains, nchains, removed), 0);
  // Both triangles name the middle node of the diagonal, so collecting without a check for
  // duplicates would give 6.
  EXPECT_EQ(removed.size(), 5);
  std::vector<std::int32_t> elements;
  int key = s.se;
  get_se_ele(2, key, elements);
  ASSERT_EQ(elements.size(), 2u);
  for (std::int32_t e : elements) {
    EXPECT_EQ(type_of(e), 1);
    EXPECT_EQ(element_nodes(e).size(), 3u);
  }
  for (int c : s.chains) EXPECT_EQ(chain_middle(c), 0);
  EXPECT_EQ(control().elem_order_flag, 1);
}

TEST(ElementOrder, TheMenuRaisesTheMeshAndLowersItAgain) {
  control().coord_system = kCoordCartesian;
  Square left = make_square();
  Square right = make_square(1.0f, 0.0f);
  const int nodes = get_numnd();
  testing::internal::CaptureStderr();
  change_ele_order();
  std::string out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("Change element order from 1 to 2"), std::string::npos);
  // Five new nodes for each square. The sides that meet at x = 1 have separate nodes and chains,
  // so each gets a middle node of its own.
  EXPECT_EQ(get_numnd(), nodes + 10);
  EXPECT_EQ(type_of(left.t1), 3);
  EXPECT_EQ(type_of(right.t2), 3);
  EXPECT_EQ(check_mesh_shapes(), 1);

  // GoogleTest allows one stderr capture at a time, so the first has to be fetched before this one
  // starts.
  testing::internal::CaptureStderr();
  change_ele_order();
  out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("Change element order from 2 to 1"), std::string::npos);
  // The command also takes the middle nodes out of the database, so the count returns to the 8
  // corners.
  EXPECT_EQ(get_numnd(), nodes);
  std::vector<std::int32_t> elements;
  for (int se : {left.se, right.se}) {
    int key = se;
    get_se_ele(2, key, elements);
    for (std::int32_t e : elements) EXPECT_EQ(type_of(e), 1);
  }
  EXPECT_EQ(control().coord_system, kCoordCartesian);
}

TEST(ElementOrder, TheMenuRefusesAModelWithoutMeshOrWithMixedOrders) {
  // The refusal without a mesh has to be tested before the squares are made, while the model is
  // still empty.
  testing::internal::CaptureStderr();
  change_ele_order();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Generate mesh first, there is no mesh"),
            std::string::npos);

  Square s = make_square();
  Square t = make_square(2.0f, 0.0f);
  std::vector<std::int32_t> chains;
  int nchains = get_numnc();
  // Raising only s leaves types 3 and 1 side by side. The command must then leave both squares as
  // they are, so neither the node count nor the type of t.t1 may change.
  ASSERT_EQ(def_higher_order_ele(s.se, chains, nchains), 0);
  const int nodes = get_numnd();
  testing::internal::CaptureStderr();
  change_ele_order();
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "Mixed elements, change not possible, delete all"),
            std::string::npos);
  EXPECT_EQ(get_numnd(), nodes);
  EXPECT_EQ(type_of(t.t1), 1);
}

TEST(ElementOrder, RefusesARaiseThatWouldPassTheNodeLimitBeforeChangingAnything) {
  Square s = make_square();
  // Fills the node table with loose nodes until three places are left, fewer than the five middle
  // nodes the square needs.
  for (int i = get_numnd(); i < kMaxNodes - 3; ++i) add_node(5.0f, 5.0f);
  std::vector<std::int32_t> chains;
  int nchains = get_numnc();
  testing::internal::CaptureStderr();
  EXPECT_EQ(def_higher_order_ele(s.se, chains, nchains), 3);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                " Change not possible, node number:80012 larger than limit:80000"),
            std::string::npos);
  // The refusal comes before the first write: no node was added and the triangle is still of type
  // 1.
  EXPECT_EQ(get_numnd(), kMaxNodes - 3);
  EXPECT_EQ(type_of(s.t1), 1);

  // With the table completely full the status is 3 again, but the expected text differs from the
  // one above.
  for (int i = get_numnd(); i < kMaxNodes; ++i) add_node(5.0f, 5.0f);
  testing::internal::CaptureStderr();
  EXPECT_EQ(def_higher_order_ele(s.se, chains, nchains), 3);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                " Change not possible, node number80010larger than limit80000"),
            std::string::npos);
}

TEST(ElementOrder, GivesTheMiddleNodesOfTheOuterBoundaryTheirCodes) {
  // A square round the origin: the left side is periodic with the right side.
  const int n1 = add_node(-1, -1), n2 = add_node(1, -1), n3 = add_node(1, 1), n4 = add_node(-1, 1);
  // Changes the code and the partner of a node and writes the other fields back as read.
  auto set_code = [](int node, int code, int partner) {
    int key = node, bc, per, sv;
    float x, y, v1, v2;
    read_nod_raw(2, key, bc, per, sv, x, y, v1, v2);
    rewr_nod(key, 0, code, partner, sv, x, y, v1, v2);
  };
  // n1 is paired with n2 and n4 with n3. Code 3 stands on the left nodes only, while their
  // partners on the right keep codes of their own, 0 and 1.
  set_code(n1, 3, n2);
  set_code(n4, 3, n3);
  set_code(n2, 0, n1);
  set_code(n3, 1, n4);
  const int m_bottom = add_node(0, -1), m_right = add_node(1, 0), m_top = add_node(0, 1),
            m_left = add_node(-1, 0);
  // Each chain begins where the one before ended, so the four close a loop round the origin. The
  // direction matters because the code of a middle node follows the node its chain starts from.
  add_chain(n1, n2, m_bottom);
  add_chain(n2, n3, m_right);
  add_chain(n3, n4, m_top);
  add_chain(n4, n1, m_left);
  set_mid_node_bcond();
  auto code_and_partner = [](int node) {
    int key = node, bc, per, sv;
    float x, y, v1, v2;
    read_nod_raw(2, key, bc, per, sv, x, y, v1, v2);
    return std::pair<int, int>{bc, per};
  };
  // The top chain starts at a node of code 1.
  EXPECT_EQ(code_and_partner(m_top), (std::pair<int, int>{1, 0}));
  // Left (from n4, code 3) and right (between the partners of n4 and n1) are paired.
  EXPECT_EQ(code_and_partner(m_left), (std::pair<int, int>{3, m_right}));
  // The right chain starts at n2, whose code is 0. The partner is entered on both sides, so each
  // middle node leads to the other.
  EXPECT_EQ(code_and_partner(m_right), (std::pair<int, int>{0, m_left}));
  // The bottom chain has no partner chain: its middle node is left alone.
  EXPECT_EQ(code_and_partner(m_bottom), (std::pair<int, int>{0, 0}));
}

TEST(ElementOrder, GivesEveryMiddleNodeOfTheOuterLoopItsStartNodesCode) {
  // Every chain of the loop, the one the loop search starts with included.
  std::vector<int> mids;
  const std::vector<std::pair<float, float>> corners{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  std::vector<int> nodes;
  for (auto [x, y] : corners) {
    int key;
    nxt_nkey(key);
    writ_nod(key, 0, 1, 0, 0, x, y, 0.0f, 0.0f);
    nodes.push_back(key);
  }
  // The index wraps round, so the last chain runs from the fourth node back to the first and
  // closes the loop.
  for (std::size_t i = 0; i < 4; ++i) {
    const auto [x0, y0] = corners[i];
    const auto [x1, y1] = corners[(i + 1) % 4];
    mids.push_back(add_node((x0 + x1) / 2, (y0 + y1) / 2));
    add_chain(nodes[i], nodes[(i + 1) % 4], mids.back());
  }
  set_mid_node_bcond();
  for (int mid : mids) {
    int key = mid, bc, per, sv;
    float x, y, v1, v2;
    read_nod_raw(2, key, bc, per, sv, x, y, v1, v2);
    EXPECT_EQ(bc, 1) << "middle node " << mid;
  }
}

TEST(MeshShapes, ReportsTheFirstElementThatIsNotCounterClockwise) {
  EXPECT_EQ(check_mesh_shapes(), 1);  // no elements
  const int se = add_se();
  // The corners keep clear of the origin, because an element with a node there passes whatever its
  // orientation, as the next test shows.
  const int a = add_node(0.1f, 0.1f), b = add_node(1, 0.1f), c = add_node(1, 1), d = add_node(0.1f, 1);
  add_element(1, se, {a, b, c});
  EXPECT_EQ(check_mesh_shapes(), 1);
  // The sound triangle stays in the model, so the check has to go on past it to find this one.
  add_element(1, se, {a, d, c});  // clockwise
  EXPECT_EQ(check_mesh_shapes(), 0);
}

TEST(MeshShapes, PassesElementsWithANodeAtTheOrigin) {
  const int se = add_se();
  add_element(1, se, {add_node(0, 0), add_node(0, 1), add_node(1, 0)});  // clockwise
  // For an element that touches the origin the result 1 says nothing about its orientation.
  EXPECT_EQ(check_mesh_shapes(), 1);
}

}  // namespace
}  // namespace quelm::model
