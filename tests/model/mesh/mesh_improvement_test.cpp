/*
 * Builds small triangle meshes in the global model tables, runs diagonal swapping and node
 * smoothing on them, and reads the tables back to check the result. Both operations take a list of
 * element keys and change nodes, elements and links in place, so the assertions compare table
 * contents from before and after a call. Connectivity is checked through exact node orders and
 * through the links between nodes and elements, and quality through the smallest angle and area.
 * Since the tables and control settings are shared state, a test that builds a second independent
 * mesh calls reset_state first.
 */
#include "model/mesh/mesh_improvement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/grid_mesh.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/mesh/element_geometry.h"
#include "model/db/model_db.h"

namespace quelm::model {
namespace mesh_improvement_test {
namespace {

using test::add_chain;
using test::add_element;
using test::add_node;
using test::add_se;
using test::element_nodes;

std::vector<std::int32_t> elements_of(int node) {
  std::vector<std::int32_t> out;
  int k = node;
  read_nd_ele(2, k, 50, out);
  // Sorted so that callers can compare with a literal list and expect_consistent_links can use
  // binary_search, whatever order the links are stored in.
  std::sort(out.begin(), out.end());
  return out;
}

// Every element is in the lists of its nodes and every node lists only elements that hold it.
void expect_consistent_links() {
  const EleTable& et = db().ele_table;
  // Keys start at 1 and the slot at hwm may itself be in use, hence the inclusive bound; free
  // slots below it are skipped.
  for (int e = 1; e <= et.hwm; ++e) {
    if (!et.in_use(e)) continue;
    for (int n : element_nodes(e)) {
      const auto list = elements_of(n);
      EXPECT_TRUE(std::binary_search(list.begin(), list.end(), e)) << e << " at " << n;
    }
  }
  const NodTable& nt = db().nod_table;
  for (int n = 1; n <= nt.hwm; ++n) {
    if (!nt.in_use(n)) continue;
    for (int e : elements_of(n)) {
      const auto list = element_nodes(e);
      EXPECT_NE(std::find(list.begin(), list.end(), n), list.end()) << n << " in " << e;
    }
  }
}

// Smallest corner angle of the triangles of the model, in degrees; the smallest doubled area.
struct Shape {
  // Start values for a running minimum; a model without elements in use returns them unchanged.
  double min_angle = 180.0;
  double min_area = 1e30;
};
Shape mesh_shape() {
  Shape s;
  const EleTable& et = db().ele_table;
  for (int e = 1; e <= et.hwm; ++e) {
    if (!et.in_use(e)) continue;
    const int type = et.type[static_cast<std::size_t>(e)];
    s.min_area = std::min(s.min_area, ele_doubled_area(type, e));
    const auto n = element_nodes(e);
    // Type 3 stores corners and side middles alternately, so its corners sit at positions 0, 2 and
    // 4; for the other triangles they are 0, 1 and 2.
    const int step = type == 3 ? 2 : 1;
    for (int k = 0; k < 3; ++k) {
      float ax, ay, bx, by, cx, cy;
      node_xy(n[static_cast<std::size_t>(k * step)], ax, ay);
      node_xy(n[static_cast<std::size_t>(((k + 1) % 3) * step)], bx, by);
      node_xy(n[static_cast<std::size_t>(((k + 2) % 3) * step)], cx, cy);
      const double ux = bx - ax, uy = by - ay, vx = cx - ax, vy = cy - ay;
      const double cosa = (ux * vx + uy * vy) / std::hypot(ux, uy) / std::hypot(vx, vy);
      // Rounding can push the cosine of a nearly flat corner just past 1 or -1, where acos would
      // give NaN.
      s.min_angle = std::min(s.min_angle, std::acos(std::clamp(cosa, -1.0, 1.0)) * 180.0 / M_PI);
    }
  }
  return s;
}

// Two triangles (a, b, c) and (b, a, d) on the diagonal a-b, with chains around the quad.
struct Pair {
  int a, b, c, d, t1, t2;
};
// With c_y > 0 and d_y < 0 both triangles run counter-clockwise, so the shared edge goes a to b in
// t1 and b to a in t2. The four outer sides always carry chains; the diagonal gets one only on
// request, which leaves it the only edge open to a swap.
Pair flat_pair(float c_y, float d_y, bool chain_on_diagonal = false) {
  Pair p;
  const int se = add_se();
  p.a = add_node(-1.0f, 0.0f);
  p.b = add_node(1.0f, 0.0f);
  p.c = add_node(0.0f, c_y);
  p.d = add_node(0.0f, d_y);
  add_chain(p.a, p.d);
  add_chain(p.d, p.b);
  add_chain(p.b, p.c);
  add_chain(p.c, p.a);
  if (chain_on_diagonal) add_chain(p.a, p.b);
  p.t1 = add_element(1, se, {p.a, p.b, p.c});
  p.t2 = add_element(1, se, {p.b, p.a, p.d});
  return p;
}

// The circle through a, b and c has its centre at (0, -4.95) and R = 5.05. Node d lies 4.85 from
// that centre, less than 0.99 R = 4.9995, so the diagonal changes from a-b to c-d. Both elements
// keep their keys and get new nodes: a drops out of t1, b drops out of t2, and c and d now belong
// to both.
TEST(DiagonalSwap, PairViolatingTheCircumcircleTakesTheOtherDiagonal) {
  const Pair p = flat_pair(0.1f, -0.1f);
  const std::vector<std::int32_t> list{p.t1, p.t2};
  EXPECT_EQ(swap_ele_diagonals(list, 0), 0);
  EXPECT_EQ(element_nodes(p.t1), (std::vector<std::int32_t>{p.c, p.d, p.b}));
  EXPECT_EQ(element_nodes(p.t2), (std::vector<std::int32_t>{p.d, p.c, p.a}));
  EXPECT_EQ(elements_of(p.a), std::vector<std::int32_t>{p.t2});
  EXPECT_EQ(elements_of(p.b), std::vector<std::int32_t>{p.t1});
  EXPECT_EQ(elements_of(p.c), (std::vector<std::int32_t>{p.t1, p.t2}));
  EXPECT_GT(mesh_shape().min_area, 0.0);
  expect_consistent_links();
}

TEST(DiagonalSwap, EdgesThatStay) {
  struct Case {
    const char* name;
    float c_y, d_y;
    bool chain_on_diagonal;
    bool both;  // both triangles listed, or only the first
  };
  // In the second case a, b and c lie on the unit circle about the origin, so d at distance 0.9901
  // is just beyond the limit of 0.99. In the third, a, b and c are collinear and have no
  // circumcircle. Only that triangle is listed, because seen from t2 the circle is a proper one (R
  // = 5.05) with c inside the limit, 4.95 against 4.9995.
  const std::vector<Case> cases{
      {"edge along a node chain", 0.1f, -0.1f, true, true},
      {"fourth node just outside 0.99 R", 1.0f, -0.9901f, false, true},
      {"degenerate triangle", 0.0f, -0.1f, false, false},
  };
  for (const Case& c : cases) {
    reset_state();
    const Pair p = flat_pair(c.c_y, c.d_y, c.chain_on_diagonal);
    std::vector<std::int32_t> list{p.t1};
    if (c.both) list.push_back(p.t2);
    EXPECT_EQ(swap_ele_diagonals(list, 0), 0) << c.name;
    EXPECT_EQ(element_nodes(p.t1), (std::vector<std::int32_t>{p.a, p.b, p.c})) << c.name;
  }
  // Just inside 0.99 R the pair swaps.
  reset_state();
  const Pair p = flat_pair(1.0f, -0.9899f);
  const std::vector<std::int32_t> list{p.t1, p.t2};
  EXPECT_EQ(swap_ele_diagonals(list, 0), 0);
  EXPECT_EQ(element_nodes(p.t1), (std::vector<std::int32_t>{p.c, p.d, p.b}));
}

// The first pair has the geometry that swaps in the test above, so the differing superelement
// alone must hold the diagonal, even with both triangles listed and no chain between them.
TEST(DiagonalSwap, QuadrilateralsAndOtherSuperelementsAreLeftAlone) {
  const Pair p = flat_pair(0.1f, -0.1f);
  db().ele_table.sekey[static_cast<std::size_t>(p.t2)] = static_cast<std::int16_t>(add_se());
  std::vector<std::int32_t> list{p.t1, p.t2};
  EXPECT_EQ(swap_ele_diagonals(list, 0), 0);
  EXPECT_EQ(element_nodes(p.t1), (std::vector<std::int32_t>{p.a, p.b, p.c}));
  reset_state();
  const int se = add_se();
  const int a = add_node(0, 0), b = add_node(1, 0), c = add_node(1, 0.1f), d = add_node(0, 0.1f);
  const int q = add_element(2, se, {a, b, c, d});
  list = {q};
  EXPECT_EQ(swap_ele_diagonals(list, 0), 0);
  EXPECT_EQ(element_nodes(q), (std::vector<std::int32_t>{a, b, c, d}));
}

// Positions are those of the swapping pair; only the node order of t2 differs. Both triangles now
// run from a to b, so looking for b to a in the neighbour fails and the call returns an error code
// instead of 0.
TEST(DiagonalSwap, NeighbourWithoutTheReversedEdgeIsAnError) {
  const Pair p = flat_pair(0.1f, -0.1f);
  // The neighbour runs the shared edge the same way round: the mesh is inconsistent.
  writ_ele_nd(p.t2, std::vector<std::int32_t>{p.a, p.b, p.d});
  const std::vector<std::int32_t> list{p.t1, p.t2};
  EXPECT_EQ(swap_ele_diagonals(list, 0), kSwapEdgeMissing);
}

// Nodes are listed corner, middle, corner and so on round the triangle. The middle node m is
// reused for the new diagonal c-d, while each triangle hands one outer middle node to the other:
// m_ca goes to t2 and m_db to t1. The two diagonals cross at the origin, so m has the same
// coordinates before and after.
TEST(DiagonalSwap, SecondOrderPairMovesTheDiagonalMiddleNode) {
  control().coord_system = kCoordCartesian;
  const int se = add_se();
  const int a = add_node(-1.0f, 0.0f), b = add_node(1.0f, 0.0f), c = add_node(0.0f, 0.1f),
            d = add_node(0.0f, -0.1f);
  const int m = add_node(0.0f, 0.0f), m_bc = add_node(0.5f, 0.05f), m_ca = add_node(-0.5f, 0.05f),
            m_ad = add_node(-0.5f, -0.05f), m_db = add_node(0.5f, -0.05f);
  const int t1 = add_element(3, se, {a, m, b, m_bc, c, m_ca});
  const int t2 = add_element(3, se, {b, m, a, m_ad, d, m_db});
  const std::vector<std::int32_t> list{t1, t2};
  EXPECT_EQ(swap_ele_diagonals(list, 0), 0);
  EXPECT_EQ(element_nodes(t1), (std::vector<std::int32_t>{c, m, d, m_db, b, m_bc}));
  EXPECT_EQ(element_nodes(t2), (std::vector<std::int32_t>{d, m, c, m_ca, a, m_ad}));
  float x, y;
  node_xy(m, x, y);
  EXPECT_FLOAT_EQ(x, 0.0f);
  EXPECT_FLOAT_EQ(y, 0.0f);
  EXPECT_EQ(elements_of(m_ca), std::vector<std::int32_t>{t2});
  EXPECT_EQ(elements_of(m_db), std::vector<std::int32_t>{t1});
  expect_consistent_links();
}

// A rectangle whose inner nodes are pushed sideways row by row, every cell cut on the same
// diagonal: long, thin triangles.
test::GridMesh poor_mesh() {
  // Grid spacing is 0.01, so neighbouring inner rows end up 0.0084 apart sideways, and neighbours
  // within a row 0.006 apart in height. Node (1, 1), for example, goes from (0.01, 0.01) to
  // (0.0058, 0.007). Border nodes are left out of the loops and keep the outline square.
  test::GridMesh g = test::make_grid(8, 8, 0.07f, 0.07f);
  NodTable& t = db().nod_table;
  for (int j = 1; j < 7; ++j) {
    for (int i = 1; i < 7; ++i) {
      const auto u = static_cast<std::size_t>(g.node(i, j));
      t.x[u] += (j % 2 == 0 ? 0.0042f : -0.0042f);
      t.y[u] += (i % 2 == 0 ? 0.003f : -0.003f);
    }
  }
  return g;
}

// Smoothing moves nodes and can thereby make another diagonal the better one, so a second swap
// follows it. The area checks guard against gaining angle at the price of a collapsed element.
TEST(MeshImprovement, SwapAndSmoothingRaiseTheSmallestAngleOfAPoorMesh) {
  control().coord_system = kCoordCartesian;
  test::GridMesh g = poor_mesh();
  const Shape before = mesh_shape();
  ASSERT_GT(before.min_area, 0.0);
  // Positions on the rows j = 0 and j = 7 are stored with i outside and j inside; the closing loop
  // must walk them in the same order for index k to match.
  std::vector<float> bx, by;
  for (int i = 0; i < 8; ++i) {
    for (int j : {0, 7}) {
      float x, y;
      node_xy(g.node(i, j), x, y);
      bx.push_back(x);
      by.push_back(y);
    }
  }
  EXPECT_EQ(swap_ele_diagonals(g.elements, 0), 0);
  expect_consistent_links();
  EXPECT_GT(mesh_shape().min_area, 0.0);
  EXPECT_EQ(collect_smooth_nodes(g.elements, 0, 2), 0);
  EXPECT_EQ(swap_ele_diagonals(g.elements, 0), 0);
  const Shape after = mesh_shape();
  EXPECT_GT(after.min_area, 0.0);
  // A margin of 5 degrees asks for a clear gain without tying the test to one exact final mesh.
  EXPECT_GT(after.min_angle, before.min_angle + 5.0)
      << before.min_angle << " -> " << after.min_angle;
  expect_consistent_links();
  // Nodes on the node chains stay.
  std::size_t k = 0;
  for (int i = 0; i < 8; ++i) {
    for (int j : {0, 7}) {
      float x, y;
      node_xy(g.node(i, j), x, y);
      EXPECT_EQ(x, bx[k]);
      EXPECT_EQ(y, by[k]);
      ++k;
    }
  }
}

// In a 3 by 3 grid, node (1, 1) is the only one off the border, and its centred position is (0.01,
// 0.01). It starts at (0.013, 0.008) and must return to within 2e-4, which is 2 per cent of the
// spacing.
TEST(MeshImprovement, SmoothingCentresAnInnerNode) {
  control().coord_system = kCoordCartesian;
  test::GridMesh g = test::make_grid(3, 3, 0.02f, 0.02f);
  NodTable& t = db().nod_table;
  const auto u = static_cast<std::size_t>(g.node(1, 1));
  t.x[u] = 0.013f;
  t.y[u] = 0.008f;
  collect_smooth_nodes(g.elements, 0, 2);
  EXPECT_NEAR(t.x[u], 0.01f, 2e-4f);
  EXPECT_NEAR(t.y[u], 0.01f, 2e-4f);
  EXPECT_GT(mesh_shape().min_area, 0.0);
}

TEST(MeshImprovement, NodeSharedByTwoSuperelementsStays) {
  control().coord_system = kCoordCartesian;
  test::GridMesh g = test::make_grid(3, 3, 0.02f, 0.02f);
  // The right column of cells goes to a superelement of its own, without a chain between.
  const int other = add_se();
  EleTable& et = db().ele_table;
  for (std::size_t e = 0; e < g.elements.size(); ++e) {
    // Elements come two per cell, so e / 2 is the cell number and odd cells form the right column:
    // elements 2, 3, 6 and 7. Node (1, 1) then has elements of both superelements around it.
    if ((e / 2) % 2 == 1)
      et.sekey[static_cast<std::size_t>(g.elements[e])] = static_cast<std::int16_t>(other);
  }
  NodTable& t = db().nod_table;
  const auto u = static_cast<std::size_t>(g.node(1, 1));
  t.x[u] = 0.013f;
  collect_smooth_nodes(g.elements, 0, 2);
  // Exact equality is intended: the node must not be moved at all, not merely end up close by.
  EXPECT_EQ(t.x[u], 0.013f);
}

TEST(MeshImprovement, ChainMiddleNodesNeverMove) {
  control().coord_system = kCoordCartesian;
  test::GridMesh g = test::make_grid(3, 3, 0.02f, 0.02f);
  NdchnTable& nt = db().ndchn_table;
  const auto u = static_cast<std::size_t>(g.node(1, 1));
  // Written straight into the chain table, while the node's elements and position stay those of an
  // ordinary inner node; this entry is what must keep smoothing from pulling it back towards 0.01.
  nt.ncnodmid[1] = g.node(1, 1);  // the inner node made the middle node of a chain
  NodTable& t = db().nod_table;
  t.x[u] = 0.013f;
  collect_smooth_nodes(g.elements, 0, 1);
  EXPECT_EQ(t.x[u], 0.013f);
}

}  // namespace
}  // namespace mesh_improvement_test
}  // namespace quelm::model
