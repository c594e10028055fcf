// Element refinement by conforming longest-edge bisection.
#include "model/mesh/ele_refine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/db_test_helpers.h"
#include "model/db/model_db.h"
#include "refine_test_mesh.h"

namespace quelm::model {
namespace {

using test::add_chain;
using test::add_element;
using test::add_node;
using test::add_se;
using test::element_nodes;

void cartesian() { control().coord_system = kCoordCartesian; }

// Writes the partner on this node alone. A periodic pair needs a second call with the nodes
// exchanged, and code 3 marks both of them.
void set_node(int node, int bc, float vp, int partner = 0) {
  auto& t = db().nod_table;
  t.bc[static_cast<std::size_t>(node)] = static_cast<std::int16_t>(bc);
  t.vp_re[static_cast<std::size_t>(node)] = vp;
  t.per_nd[static_cast<std::size_t>(node)] = partner;
}

// The node at (x, y), 0 when there is none.
int node_at(float x, float y) {
  // Returns the lowest-numbered node in use within 1e-5 of the point in both coordinates. The
  // tolerance absorbs float rounding and stays far below the node spacing of the meshes here.
  const NodTable& t = db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.in_use(k) && std::fabs(t.x[u] - x) < 1e-5f && std::fabs(t.y[u] - y) < 1e-5f) return k;
  }
  return 0;
}

// The status starts at -1, which differs from the success value 0, so a result that was not filled
// in cannot pass for a finished refinement.
struct Refined {
  std::vector<std::int32_t> elements, levels;
  int count = 0, status = -1;
};

// Takes both lists by value because the refinement rewrites them: on return they hold the new
// elements and their remaining levels. The count goes in as the list length and comes back as the
// new length, and the result code is kept as status.
Refined refine(std::vector<std::int32_t> elements, std::vector<std::int32_t> levels,
               int potential = 0) {
  Refined r{std::move(elements), std::move(levels)};
  r.count = static_cast<int>(r.elements.size());
  r.status = refine_ele_list(r.elements, r.levels, r.count, 0, 0, potential).code;
  return r;
}

TEST(ElementRefinement, BoundaryLongestEdgeGivesTwoTriangles) {
  cartesian();
  const int se = add_se();
  // The base a-b has length 2 and the other two sides about 1.12, so the base is bisected at (1,
  // 0). No element lies on its other side, and two triangles result.
  const int a = add_node(0, 0), b = add_node(2, 0), c = add_node(1, 0.5f);
  const int t = add_element(1, se, {a, b, c});
  const Refined r = refine({t}, {1});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(r.elements.size(), 2u);
  EXPECT_EQ(r.levels, (std::vector<std::int32_t>{0, 0}));
  const int m = node_at(1.0f, 0.0f);
  ASSERT_NE(m, 0);
  EXPECT_EQ(db().nod_table.bc[static_cast<std::size_t>(m)], 0);
  EXPECT_EQ(db().nod_table.vp_re[static_cast<std::size_t>(m)], 0.0f);
  // Each child keeps one end of the split edge and the apex, with the new node in place of the
  // other end. The turning sense of the parent is preserved.
  EXPECT_EQ(element_nodes(r.elements[0]), (std::vector<int>{a, m, c}));
  EXPECT_EQ(element_nodes(r.elements[1]), (std::vector<int>{m, b, c}));
  EXPECT_EQ(get_numel(), 2);
}

TEST(ElementRefinement, InnerLongestEdgeBisectsTheNeighbourAtTheSameNode) {
  cartesian();
  const int se = add_se();
  const int p = add_node(0, 0), q = add_node(2, 0), r = add_node(1, 0.5f), s = add_node(1, -0.5f);
  const int up = add_element(1, se, {p, q, r});
  add_element(1, se, {q, p, s});
  // Just the upper triangle is listed. Without bisecting the lower one too, the new node would
  // hang on its edge, so the returned list holds the children of both, four in all.
  const Refined out = refine({up}, {1});
  ASSERT_EQ(out.status, 0);
  EXPECT_EQ(out.count, 4);
  EXPECT_EQ(get_numel(), 4);
  EXPECT_EQ(get_numnd(), 5);
  // The two triangles form a rhombus and do not fill the 2 by 1 rectangle given here, so the
  // checks are limited to orientation and area: twice 0.5 makes 1.
  const test::ConformityReport c = test::check_conformity(2.0f, 1.0f);
  EXPECT_EQ(c.inverted, 0);
  EXPECT_NEAR(c.area, 1.0, 1e-6);
  const int m = node_at(1.0f, 0.0f);
  ASSERT_NE(m, 0);
  std::vector<std::int32_t> around;
  int key = m;
  // All four children meet at the new node, so its element list must hold four entries.
  EXPECT_EQ(read_nd_ele(2, key, 20, around), 4);
}

TEST(ElementRefinement, LevelTwoBisectsTheChildrenInASecondPass) {
  cartesian();
  const int se = add_se();
  // The first split is on the base of length 2. Each child then has two sides of length 1 and an
  // outer side of about 1.41, whose middles are (0.5, 0.5) and (1.5, 0.5).
  const int a = add_node(0, 0), b = add_node(2, 0), c = add_node(1, 1);
  const Refined r = refine({add_element(1, se, {a, b, c})}, {2});
  ASSERT_EQ(r.status, 0);
  // The first pass halves the triangle at (1, 0); the second halves both children at their
  // outer sides, so the list holds the four triangles of the second pass.
  EXPECT_EQ(r.count, 4);
  EXPECT_EQ(get_numel(), 4);
  EXPECT_NE(node_at(0.5f, 0.5f), 0);
  EXPECT_NE(node_at(1.5f, 0.5f), 0);
  for (std::int32_t l : r.levels) EXPECT_EQ(l, 0);
  for (std::int32_t e : r.elements) EXPECT_TRUE(db().ele_table.in_use(e));
}

TEST(ElementRefinement, EqualLongestEdgesTakeTheLowerEdge) {
  cartesian();
  const int se = add_se();
  // The sides b-c and c-a both measure the square root of 10, about 3.16, against 2 for the base,
  // so the choice between them rests on edge order alone.
  const int a = add_node(0, 0), b = add_node(2, 0), c = add_node(1, 3);
  const Refined r = refine({add_element(1, se, {a, b, c})}, {1});
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(node_at(1.5f, 1.5f), 0);  // edge 2 (b to c), not edge 3 (c to a)
  EXPECT_EQ(node_at(0.5f, 1.5f), 0);
}

TEST(ElementRefinement, QuadrilateralsAreSplitAlongTheDiagonalFromTheFirstCorner) {
  cartesian();
  const int se = add_se();
  const int a = add_node(0, 0), b = add_node(2, 0), c = add_node(2, 1), d = add_node(0, 1);
  // The quadrilateral first becomes two triangles along a-c. That diagonal is about 2.24 long, the
  // longest edge of both, so one bisection at its middle gives four triangles of type 1.
  Refined r = refine({add_element(2, se, {a, b, c, d})}, {1});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.count, 4);
  EXPECT_NE(node_at(1.0f, 0.5f), 0);  // middle of the diagonal a-c, longest edge of both halves
  for (std::int32_t e : r.elements) EXPECT_EQ(db().ele_table.type[static_cast<std::size_t>(e)], 1);

  reset_state();
  cartesian();
  const int se8 = add_se();
  const int n1 = add_node(0, 0), n2 = add_node(1, 0), n3 = add_node(2, 0), n4 = add_node(2, 0.5f),
            n5 = add_node(2, 1), n6 = add_node(1, 1), n7 = add_node(0, 1), n8 = add_node(0, 0.5f);
  // The eight-node element is cut into two six-node triangles, which need a node in the middle of
  // the diagonal. Bisecting the diagonal turns that node into a corner, and the quarter points
  // become middle nodes of the new half edges.
  r = refine({add_element(4, se8, {n1, n2, n3, n4, n5, n6, n7, n8})}, {1});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.count, 4);
  EXPECT_NE(node_at(1.0f, 0.5f), 0);  // D, the middle of the diagonal from node 1 to node 5
  EXPECT_NE(node_at(0.5f, 0.25f), 0);
  EXPECT_NE(node_at(1.5f, 0.75f), 0);
  for (std::int32_t e : r.elements) EXPECT_EQ(db().ele_table.type[static_cast<std::size_t>(e)], 3);
  const test::ConformityReport check = test::check_conformity(2.0f, 1.0f);
  // On second-order elements conformity also demands that the middle nodes lie at the middle of
  // their edges, which corner checks alone would miss.
  EXPECT_EQ(check.middle_off, 0);
  EXPECT_EQ(check.hanging, 0);
  EXPECT_NEAR(check.area, 2.0, 1e-6);
}

TEST(ElementRefinement, NewNodesTakeTheirCodeAndPotentialFromTheEdgeEnds) {
  struct Case {
    bool inner;
    int cp, cq;
    float vp, vq;
    int code;
    float value;
  };
  // On the outline, codes 1 and 1 give 1 with potential 0 even for ends of 3 and 5, a pair of 1
  // and 2 gives 2 with the mean, and a free end leaves the node free. On an inner edge, 2 and 2
  // take the value at p, 2.0 and not the mean 3.0, while 1 and 2 give a free node.
  const Case cases[] = {
      {false, 1, 1, 3.0f, 5.0f, 1, 0.0f}, {false, 1, 2, 0.0f, 1.0f, 2, 0.5f},
      {false, 2, 2, 2.0f, 4.0f, 2, 3.0f}, {false, 0, 2, 0.0f, 1.0f, 0, 0.0f},
      {true, 2, 2, 2.0f, 4.0f, 2, 2.0f},  {true, 1, 1, 3.0f, 3.0f, 1, 0.0f},
      {true, 1, 2, 3.0f, 3.0f, 0, 0.0f},
  };
  for (const Case& k : cases) {
    reset_state();
    cartesian();
    const int se = add_se();
    const int p = add_node(0, 0), q = add_node(2, 0), r = add_node(1, 0.5f);
    set_node(p, k.cp, k.vp);
    set_node(q, k.cq, k.vq);
    const int up = add_element(1, se, {p, q, r});
    // The second triangle on p-q is what turns the split edge from an outline edge into an inner
    // one.
    if (k.inner) add_element(1, se, {q, p, add_node(1, -0.5f)});
    ASSERT_EQ(refine({up}, {1}).status, 0);
    const int m = node_at(1.0f, 0.0f);
    ASSERT_NE(m, 0);
    EXPECT_EQ(db().nod_table.bc[static_cast<std::size_t>(m)], k.code)
        << k.inner << " " << k.cp << " " << k.cq;
    EXPECT_FLOAT_EQ(db().nod_table.vp_re[static_cast<std::size_t>(m)], k.value)
        << k.inner << " " << k.cp << " " << k.cq;
  }
}

TEST(ElementRefinement, SecondOrderBoundaryNodesShareThePotentialByQuarters) {
  cartesian();
  const int se = add_se();
  const int p = add_node(0, 0), pq = add_node(1, 0), q = add_node(2, 0), qo = add_node(1.5f, 0.25f),
            o = add_node(1, 0.5f), op = add_node(0.5f, 0.25f);
  // Potentials are set at the two corners and not at the middle node pq. The new nodes interpolate
  // between the corners: 0.75 * 4 + 0.25 * 0 = 3 at a1 and 0.25 * 4 + 0.75 * 0 = 1 at a2.
  set_node(p, 2, 4.0f);
  set_node(q, 1, 0.0f);
  const Refined r = refine({add_element(3, se, {p, pq, q, qo, o, op})}, {1});
  ASSERT_EQ(r.status, 0);
  const int a1 = node_at(0.5f, 0.0f), a2 = node_at(1.5f, 0.0f), inner = node_at(1.0f, 0.25f);
  ASSERT_NE(a1, 0);
  ASSERT_NE(a2, 0);
  ASSERT_NE(inner, 0);
  EXPECT_FLOAT_EQ(db().nod_table.vp_re[static_cast<std::size_t>(a1)], 3.0f);
  EXPECT_FLOAT_EQ(db().nod_table.vp_re[static_cast<std::size_t>(a2)], 1.0f);
  // This node is the middle of the new edge from pq to o, inside the old element, so it stays free
  // whatever the codes of p and q are.
  EXPECT_EQ(db().nod_table.bc[static_cast<std::size_t>(inner)], 0);
  // The six nodes alternate corner and middle around the triangle. The old middle node pq is now a
  // corner of both children, and the node on their common edge appears in both lists.
  EXPECT_EQ(element_nodes(r.elements[0]), (std::vector<int>{p, a1, pq, inner, o, op}));
  EXPECT_EQ(element_nodes(r.elements[1]), (std::vector<int>{pq, a2, q, qo, o, inner}));
}

TEST(ElementRefinement, ArcEdgeInThePolarSystemStaysOnTheCircle) {
  control().coord_system = kCoordPolar;
  const int se = add_se();
  const int a = add_node(1.0f, 0.0f), b = add_node(std::cos(0.5f), std::sin(0.5f)),
            c = add_node(0.9f * std::cos(0.25f), 0.9f * std::sin(0.25f));
  // Negative node numbers mark the record as an arc. With positive numbers the same record would
  // be a straight line.
  const int arc = add_chain(-a, -b);
  const int bc = add_chain(b, c), ca = add_chain(c, a);
  // A negative key means that the chain is run through backwards: a to c, c to b and b to a close
  // the loop.
  writ_se_ndchn(se, std::vector<std::int32_t>{-ca, -bc, -arc});
  const Refined r = refine({add_element(1, se, {a, b, c})}, {1});
  ASSERT_EQ(r.status, 0);
  // The arc's middle is at radius 1 and angle 0.25. The middle of the straight chord would be at
  // radius cos(0.25), about 0.969, far outside the search tolerance.
  const int m = node_at(std::cos(0.25f), std::sin(0.25f));
  ASSERT_NE(m, 0);  // mean radius and mean angle
  EXPECT_FALSE(db().ndchn_table.in_use(arc));
  // Two arc records a-m and m-b replace the arc in the boundary list, which stays closed.
  int arcs = 0;
  const NdchnTable& t = db().ndchn_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (!t.in_use(k)) continue;
    const bool ends_at_m = std::abs(t.ncnod1[u]) == m || std::abs(t.ncnod2[u]) == m;
    if (ends_at_m) {
      // Both ends must stay negative on each half, otherwise the half would turn into a straight
      // record and later refinement would leave the circle.
      EXPECT_LT(t.ncnod1[u], 0);
      EXPECT_LT(t.ncnod2[u], 0);
      ++arcs;
    }
  }
  EXPECT_EQ(arcs, 2);
  std::vector<std::int32_t> chains;
  int key = se;
  read_se_ndchn(2, key, chains);
  // The loop had three chains, and the arc now counts as two.
  EXPECT_EQ(chains.size(), 4u);
}

TEST(ElementRefinement, StraightRecordBetweenArcNodesStaysStraight) {
  control().coord_system = kCoordPolar;
  const int se = add_se();
  // a and b end arcs (they are arc nodes) but the record between them is a straight chord.
  const int a = add_node(1.0f, 0.0f), b = add_node(std::cos(0.5f), std::sin(0.5f)),
            c = add_node(0.9f * std::cos(0.25f), 0.9f * std::sin(0.25f));
  const int far_a = add_node(std::cos(-0.5f), std::sin(-0.5f)),
            far_b = add_node(std::cos(1.0f), std::sin(1.0f));
  // These neighbouring arcs make a and b arc nodes. Whether the edge is curved must therefore be
  // read from its own record and not from the marks of its end nodes.
  add_chain(-far_a, -a);
  add_chain(-b, -far_b);
  const int chord = add_chain(a, b);
  const int bc = add_chain(b, c), ca = add_chain(c, a);
  writ_se_ndchn(se, std::vector<std::int32_t>{-ca, -bc, -chord});
  ASSERT_EQ(refine({add_element(1, se, {a, b, c})}, {1}).status, 0);
  // The expected point is the plain mean of the coordinates. It lies about 0.031 inside the
  // circle, so a node placed on the arc would not be found here.
  const int m = node_at(0.5f * (1.0f + std::cos(0.5f)), 0.5f * std::sin(0.5f));
  ASSERT_NE(m, 0);  // the middle of the chord, not on the circle
  int records = 0;
  const NdchnTable& t = db().ndchn_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (!t.in_use(k) || (std::abs(t.ncnod1[u]) != m && std::abs(t.ncnod2[u]) != m)) continue;
    // Positive ends on both halves show that the split kept the record straight.
    EXPECT_GT(t.ncnod1[u], 0);
    EXPECT_GT(t.ncnod2[u], 0);
    ++records;
  }
  EXPECT_EQ(records, 2);
}

TEST(ElementRefinement, PeriodicEdgeBisectsItsPartnerAndPairsTheNewNodes) {
  cartesian();
  const int se = add_se();
  const int l0 = add_node(0, 0), l1 = add_node(0, 1), r0 = add_node(1, 0), r1 = add_node(1, 1);
  const int c = add_node(0.3f, 0.5f), d = add_node(0.7f, 0.5f);
  // The pairs are entered in both directions, left to right and right to left, because the
  // bisection looks up the partner edge through its end nodes.
  set_node(l0, 3, 0.0f, r0);
  set_node(r0, 3, 0.0f, l0);
  set_node(l1, 3, 0.0f, r1);
  set_node(r1, 3, 0.0f, l1);
  const int left = add_chain(l0, l1), right = add_chain(r0, r1);
  const int e = add_element(1, se, {l1, l0, c});
  const int partner = add_element(1, se, {r0, r1, d});
  // The left element alone is listed. Its longest edge, of length 1 against about 0.58 for the
  // others, is periodic, so the element at the right edge must be bisected as well or the two
  // sides would no longer match node for node.
  const Refined r = refine({e}, {1});
  ASSERT_EQ(r.status, 0);
  const int m = node_at(0.0f, 0.5f), m2 = node_at(1.0f, 0.5f);
  ASSERT_NE(m, 0);
  ASSERT_NE(m2, 0);
  EXPECT_EQ(db().nod_table.bc[static_cast<std::size_t>(m)], 3);
  EXPECT_EQ(db().nod_table.bc[static_cast<std::size_t>(m2)], 3);
  // The new nodes have to point at each other. A link in one direction would break the pairing for
  // the next refinement of these edges.
  EXPECT_EQ(db().nod_table.per_nd[static_cast<std::size_t>(m)], m2);
  EXPECT_EQ(db().nod_table.per_nd[static_cast<std::size_t>(m2)], m);
  EXPECT_EQ(get_numel(), 4);
  EXPECT_NE(element_nodes(partner), (std::vector<int>{r0, r1, d}));
  // Both boundary records are split at the new nodes.
  EXPECT_EQ(get_numnc(), 4);
  EXPECT_FALSE(db().ndchn_table.in_use(left));  // replaced by two records
  // The right record keeps its key for the first half, r0 to m2, while the key of the left record
  // is released. A caller cannot rely on an old chain key after a refinement.
  int key = right, s, en, mid;
  read_ndchn(2, key, s, en, mid);
  EXPECT_EQ(s, r0);
  EXPECT_EQ(en, m2);
}

TEST(ElementRefinement, MissingPeriodicPartnerEndsWithStatus64AfterThePass) {
  cartesian();
  const int se = add_se();
  // The partner nodes exist, but no element has an edge between them, so there is nothing to
  // bisect on the right side.
  const int l0 = add_node(0, 0), l1 = add_node(0, 1), r0 = add_node(1, 0), r1 = add_node(1, 1);
  set_node(l0, 3, 0.0f, r0);
  set_node(l1, 3, 0.0f, r1);
  add_chain(l0, l1);
  const Refined r = refine({add_element(1, se, {l1, l0, add_node(0.3f, 0.5f)})}, {1});
  EXPECT_EQ(r.status, kRefinePeriodic);
  // The status reports the missing partner without undoing the work: one element has become two.
  EXPECT_EQ(get_numel(), 2);  // the element itself is bisected
}

TEST(ElementRefinement, LimitsStopBeforeABisectionWithTheirMessage) {
  struct Case {
    DbCounter counter;
    int value;
    std::string text;
  };
  const Case cases[] = {{NUMEL, 69951, std::string(kRefineElementLimitText)},
                        {NUMND, 79951, std::string(kRefineNodeLimitText)}};
  for (const Case& k : cases) {
    reset_state();
    cartesian();
    const int se = add_se();
    const int t = add_element(1, se, {add_node(0, 0), add_node(2, 0), add_node(1, 0.5f)});
    // The counter is raised directly instead of building a mesh of that size. The tables
    // themselves still hold one triangle, which is enough to reach the limit check.
    db().db_counters[k.counter] = k.value;
    testing::internal::CaptureStderr();
    const Refined r = refine({t}, {1});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.status, kRefineLimit);
    EXPECT_NE(err.find(k.text), std::string::npos) << err;
    EXPECT_TRUE(db().ele_table.in_use(t));
    // Three corner nodes and the key still in use show that the check comes before the element is
    // taken apart.
    EXPECT_EQ(element_nodes(t).size(), 3u);
  }
}

// A bisection whose edge lies on a chain of a superelement's boundary replaces the chain by
// two records in the boundary list: with the node-chain table or the boundary-list cells full
// the refinement stops before it, with its message and the table named, the element as it
// was. (The split took its keys as it went and ended the program with the integrity stop of
// NXT_NCKEY or NXT_SENCPTR.)
TEST(ElementRefinement, ABoundaryChainTheTablesHaveNoRoomToSplitStopsTheRefinement) {
  // The two flags choose which table is filled up. Each case expects its own message on the error
  // stream and its own table name and numbers in the limit text.
  struct Case {
    const char* what;
    bool chains_full, cells_full;
    std::string_view text;
    std::string table;
  };
  const Case cases[] = {
      {"node chains full", true, false, kRefineChainLimitText,
       "Model limit reached: node chains (80000 at most, 80000 in use)"},
      {"boundary cells full", false, true, kRefineCellLimitText,
       "Model limit reached: superelement boundary cells (80000 at most, 80000 in use)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    cartesian();
    const int se = add_se();
    const int a = add_node(0, 0), b = add_node(0, 1), m = add_node(0.5f, 0.5f);
    const int chain = add_chain(a, b);
    // The chain a-b must belong to a boundary loop, because splitting it then needs room both for
    // a chain record and for a cell in the boundary list.
    writ_se_ndchn(se, std::vector<std::int32_t>{chain, add_chain(b, m), add_chain(m, a)});
    const int t = add_element(1, se, {b, a, m});  // its longest edge on the chain a-b
    if (c.cells_full) test::fill_se_chain_cells(0);
    // The filler chains start and end at m, so they use up records without touching the edge a-b.
    // This comes last because the table has no room for further chains afterwards.
    if (c.chains_full) {
      while (get_numnc() < kMaxNodeChains) add_chain(m, m);
    }
    testing::internal::CaptureStderr();
    Refined r;
    // Runs the refinement so that a program stop would be caught and returned as text. The marker
    // expected below means that the call came back normally with its status.
    const std::string stop = test::stop_text([&] { r = refine({t}, {1}); });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(stop, "<no stop>");
    EXPECT_EQ(r.status, kRefineLimit);
    EXPECT_NE(err.find(c.text), std::string::npos) << err;
    EXPECT_EQ(refine_limit_text(), c.table);
    EXPECT_TRUE(db().ele_table.in_use(t));
    EXPECT_EQ(element_nodes(t), (std::vector<std::int32_t>{b, a, m}));
  }
}

TEST(ElementRefinement, OtherElementTypesAreRefusedUnchanged) {
  cartesian();
  const int se = add_se();
  const int a = add_node(0, 0), b = add_node(2, 0), c = add_node(1, 0.5f);
  const int tri = add_element(1, se, {a, b, c});
  // The first element is a valid triangle and the second has a type that cannot be refined. With
  // both in the list, the unchanged counts show that the types are checked before the first
  // bisection.
  const int odd = add_element(5, se, {a, b, c});
  const Refined r = refine({tri, odd}, {1, 1});
  EXPECT_EQ(r.status, kRefineNoSide);
  EXPECT_EQ(get_numel(), 2);
  EXPECT_EQ(get_numnd(), 3);
}

TEST(ElementRefinement, RefinedGridsStayConformingWithTheirArea) {
  struct Case {
    int type;
    int level;
  };
  // Covers the four element types that can be refined. Levels above 1 matter because later passes
  // work on children and on neighbours that earlier passes have cut.
  const Case cases[] = {{1, 1}, {1, 3}, {2, 2}, {3, 1}, {3, 3}, {4, 2}};
  for (const Case& k : cases) {
    reset_state();
    cartesian();
    const test::TypedGrid g = test::make_typed_grid(k.type, 4, 3, 0.04f, 0.03f);
    // A corner cluster and a few scattered elements, some at the outline.
    std::vector<std::int32_t> list, levels;
    // Takes each third element, so listed elements lie beside unlisted ones and the bisection has
    // to spread into neighbours to avoid hanging nodes.
    for (std::size_t i = 0; i < g.elements.size(); i += 3) {
      list.push_back(g.elements[i]);
      levels.push_back(k.level);
    }
    const int before = get_numel();
    const Refined r = refine(list, levels);
    ASSERT_EQ(r.status, 0) << k.type;
    EXPECT_GT(get_numel(), before) << k.type;
    const test::ConformityReport c = test::check_conformity(g.w, g.h);
    EXPECT_TRUE(c.ok()) << "type " << k.type << " level " << k.level << ": hanging " << c.hanging
                        << " unchained " << c.unchained << " middles " << c.middle_apart << "/"
                        << c.middle_off << " inverted " << c.inverted << " node lists "
                        << c.node_lists << " loops " << c.broken_loops << " se list "
                        << c.se_list_size << "/" << c.elements;
    // The grid covers 0.04 by 0.03, an area of 0.0012. Overlaps or gaps left by a wrong split
    // would change the sum.
    EXPECT_NEAR(c.area, static_cast<double>(g.w) * g.h, 1e-9) << k.type;
    // The returned count and the list length must agree, and no entry may name an element that a
    // later pass has already replaced.
    EXPECT_EQ(r.count, static_cast<int>(r.elements.size()));
    for (std::int32_t e : r.elements) EXPECT_TRUE(db().ele_table.in_use(e));
  }
}

TEST(ElementRefinement, OnePassGivesNewInnerNodesThePotentialOfTheLocalEquation) {
  cartesian();
  const test::TypedGrid g = test::make_typed_grid(1, 4, 4, 0.04f, 0.04f);
  // A linear potential A = 100 x solves the node equations exactly.
  NodTable& t = db().nod_table;
  // With this potential each new node has a known exact value: at x = 0.015 it must be 1.5.
  for (int k = 1; k <= t.hwm; ++k) {
    if (t.in_use(k))
      t.vp_re[static_cast<std::size_t>(k)] = 100.0f * t.x[static_cast<std::size_t>(k)];
  }
  // Copied before the call because t refers to the live table, whose high-water mark grows with
  // the new nodes. Numbers above this one belong to nodes made by the pass.
  const int nodes_before = t.hwm;
  // Elements of the inner cells: their longest edge is the inner diagonal of the cell.
  std::vector<std::int32_t> list, levels, result, result_levels;
  // In a grid of 4 by 4 cells numbered row by row these are the four cells off the outline. Each
  // has two triangles, and the even index takes the first.
  for (int cell : {5, 6, 9, 10}) {
    list.push_back(g.elements[static_cast<std::size_t>(2 * cell)]);
    levels.push_back(1);
  }
  int count = 0, status = -1;
  // Calls a single pass directly, with results in lists of their own. Four cells with two
  // triangles each, all bisected on the shared diagonal, give 16 elements.
  status = bisect_ele_list(list, levels, static_cast<int>(list.size()), 0, 1, result, result_levels,
                           count)
               .code;
  ASSERT_EQ(status, 0);
  EXPECT_EQ(count, 16);
  // The listed elements' children keep a level of 0, their neighbours' children -1.
  EXPECT_EQ(std::count(result_levels.begin(), result_levels.end(), 0), 8);
  // The level -1 separates the neighbours that were cut for conformity from the listed elements
  // that have reached level 0.
  EXPECT_EQ(std::count(result_levels.begin(), result_levels.end(), -1), 8);
  for (int k = nodes_before + 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    EXPECT_NEAR(t.vp_re[u], 100.0f * t.x[u], 1e-4f) << k;
  }
}

TEST(ElementRefinement, EmptyListReturnsAtOnce) {
  std::vector<std::int32_t> elements, levels;
  // The status starts at -1, so the 0 expected below has to come from the call.
  int count = 0, status = -1;
  status = refine_ele_list(elements, levels, count, 0, 0, 0).code;
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count, 0);
}

TEST(ElementRefinement, SplitQuadEleRefusesOtherElements) {
  cartesian();
  const int se = add_se();
  const int tri = add_element(1, se, {add_node(0, 0), add_node(1, 0), add_node(0, 1)});
  // Filled with 7 so that the zeros expected below prove that the call writes to both entries even
  // when it refuses the element.
  std::array<std::int32_t, 2> halves{7, 7};
  split_quad_ele(tri, 2, halves, 0);
  EXPECT_EQ(halves, (std::array<std::int32_t, 2>{0, 0}));
  EXPECT_TRUE(db().ele_table.in_use(tri));
}

TEST(ElementRefinement, BisectAtEdgeSplitsTheRecordOnTheEdge) {
  cartesian();
  const int se = add_se();
  const int a = add_node(0, 0), b = add_node(0, 1), c = add_node(0.5f, 0.5f);
  const int chain = add_chain(a, b);
  writ_se_ndchn(se, std::vector<std::int32_t>{chain, add_chain(b, c), add_chain(c, a)});
  int ele = add_element(1, se, {b, a, c});
  std::array<std::int32_t, 2> children{};
  std::array<std::int32_t, 3> nodes{};
  // The edge is named by its ends a and b, the reverse of their order in the element, and is found
  // all the same.
  bisect_ele_at_edge(ele, a, b, children, nodes, 0, 0);
  ASSERT_NE(children[0], 0);
  ASSERT_NE(nodes[0], 0);
  // A three-node triangle needs one new node per bisection, so the second slot stays 0. The split
  // of a six-node triangle adds three: two on the edge and one between the children.
  EXPECT_EQ(nodes[1], 0);
  float x, y;
  node_xy(nodes[0], x, y);
  EXPECT_FLOAT_EQ(x, 0.0f);
  EXPECT_FLOAT_EQ(y, 0.5f);
  // The old key now stands for the first half, a to the new node, and the second half gets a
  // record of its own.
  int key = chain, s, e, m;
  read_ndchn(2, key, s, e, m);
  EXPECT_EQ(s, a);
  EXPECT_EQ(e, nodes[0]);
  std::vector<std::int32_t> chains;
  key = se;
  read_se_ndchn(2, key, chains);
  ASSERT_EQ(chains.size(), 4u);
  // The loop grows from three chains to four, with the old key still in first place. The new
  // record has to follow in running order, or the loop would no longer close.
  EXPECT_EQ(chains[0], chain);
  const test::ConformityReport r = test::check_conformity(1.0f, 1.0f);
  EXPECT_EQ(r.broken_loops, 0);
  EXPECT_EQ(r.elements, 2);
}

}  // namespace
}  // namespace quelm::model
