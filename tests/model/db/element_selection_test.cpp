// Element selection by polygons, superelement lists and the model-maintenance helpers.
#include "model/db/element_selection.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_points_lines.h"
#include "model/db/db_subregions_windings.h"
#include "model/db_test_helpers.h"
#include "model/db/model_db.h"

namespace quelm::model {
namespace {

using test::add_chain;
using test::add_element;
using test::add_node;
using test::add_se;

// Three squares of 10 mm in a row: elements 1 and 2 in the first superelement, 3 in the second.
struct Row {
  int se1 = 0, se2 = 0;
  int e1 = 0, e2 = 0, e3 = 0;
};
// Neighbouring squares share their nodes, so low[1] and high[1] belong to both element 1 and
// element 2. The tests depend on the node order: each element starts at its lower left corner and
// ends at its upper left one.
Row build_row() {
  control().coord_system = kCoordCartesian;
  std::vector<int> low, high;
  for (int i = 0; i <= 3; ++i) {
    low.push_back(add_node(0.01f * static_cast<float>(i), 0.0f));
    high.push_back(add_node(0.01f * static_cast<float>(i), 0.01f));
  }
  Row r;
  r.se1 = add_se(1);
  r.se2 = add_se(2);
  r.e1 = add_element(2, r.se1, {low[0], low[1], high[1], high[0]});
  r.e2 = add_element(2, r.se1, {low[1], low[2], high[2], high[1]});
  r.e3 = add_element(2, r.se2, {low[2], low[3], high[3], high[2]});
  return r;
}

// A closed rectangle: five points, the last repeating the first.
struct Poly {
  std::vector<float> x, y;
};
Poly rect(float x0, float y0, float x1, float y1) {
  // The first corner is repeated to close the outline, so a rectangle has five entries for four
  // vertices.
  return {{x0, x1, x1, x0, x0}, {y0, y0, y1, y1, y0}};
}

TEST(ElementSelectionTest, RegionSelectsWhollyInsideElementsOnly) {
  Row r = build_row();
  // The right side at 25 mm leaves the third square with its nodes at 20 mm inside and those at 30
  // mm outside. The 1 mm margin on the other sides keeps nodes off the polygon's border.
  Poly p = rect(-0.001f, -0.001f, 0.025f, 0.011f);  // cuts through the third square
  std::vector<std::int32_t> keys;
  float xm = -1.0f, ym = -1.0f;
  sel_elements_region(p.x, p.y, keys, xm, ym);
  EXPECT_EQ(keys, (std::vector<std::int32_t>{r.e1, r.e2}));
  EXPECT_FLOAT_EQ(xm, 0.005f);  // mean of the last nodes (0, 10 mm) and (10 mm, 10 mm)
  EXPECT_FLOAT_EQ(ym, 0.01f);

  Poly nowhere = rect(1.0f, 1.0f, 2.0f, 2.0f);
  // The key list still holds two elements here, so an empty result also shows that the call clears
  // what an earlier one left.
  sel_elements_region(nowhere.x, nowhere.y, keys, xm, ym);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(xm, 0.0f);
  // Three entries, but the last closes the outline, which leaves two distinct vertices and no
  // area.
  std::vector<float> two_x{0.0f, 1.0f, 0.0f}, two_y{0.0f, 1.0f, 0.0f};  // fewer than 3 vertices
  sel_elements_region(two_x, two_y, keys, xm, ym);
  EXPECT_TRUE(keys.empty());
}

TEST(ElementSelectionTest, RingExcludesElementsInsideTheInnerPolygon) {
  Row r = build_row();
  Poly outer = rect(-0.001f, -0.001f, 0.031f, 0.011f);
  // The inner polygon ends at 10.5 mm. It holds all of element 1 but only the left nodes of
  // element 2, which therefore stays in the ring.
  Poly inner = rect(-0.0005f, -0.0005f, 0.0105f, 0.0105f);
  std::vector<std::int32_t> keys;
  sel_elements_ring(outer.x, outer.y, inner.x, inner.y, keys);
  EXPECT_EQ(keys, (std::vector<std::int32_t>{r.e2, r.e3}));
  std::vector<float> two_x{0.0f, 1.0f, 0.0f}, two_y{0.0f, 1.0f, 0.0f};
  // An inner polygon with too few vertices excludes nothing, so element 1 comes back.
  sel_elements_ring(outer.x, outer.y, two_x, two_y, keys);
  EXPECT_EQ(keys, (std::vector<std::int32_t>{r.e1, r.e2, r.e3}));
}

TEST(ElementSelectionTest, FirstNodeDecidesAndListsTheSuperelements) {
  Row r = build_row();
  // The first nodes lie at 0, 10 and 20 mm, and only the last is between 15 and 25 mm. Element 2
  // has its right nodes in the polygon too, but they do not count.
  Poly p = rect(0.015f, -0.001f, 0.025f, 0.011f);  // holds the first node of element 3 only
  std::vector<std::int32_t> eles, ses;
  sel_elements_first_node(p.x, p.y, eles, ses);
  EXPECT_EQ(eles, (std::vector<std::int32_t>{r.e3}));
  EXPECT_EQ(ses, (std::vector<std::int32_t>{r.se2}));
  Poly all = rect(-0.001f, -0.001f, 0.025f, 0.011f);
  sel_elements_first_node(all.x, all.y, eles, ses);
  // Element 3 is taken although its right nodes at 30 mm are outside; the region selection leaves
  // it out for the same rectangle.
  EXPECT_EQ(eles, (std::vector<std::int32_t>{r.e1, r.e2, r.e3}));
  EXPECT_EQ(ses, (std::vector<std::int32_t>{r.se1, r.se2}));
}

TEST(ElementSelectionTest, SuperelementListsOfElements) {
  Row r = build_row();
  ASSERT_EQ(r.e1, 1);
  std::vector<std::int32_t> ses;
  // The zero and negative entries must add no superelement.
  const std::vector<std::int32_t> with_first{r.e1, 0, -4};
  se_of_elements(with_first, ses);
  EXPECT_EQ(ses, (std::vector<std::int32_t>{r.se1}));  // element key 1 counts like any other
  const std::vector<std::int32_t> all{r.e3, r.e1, r.e2};
  se_of_elements(all, ses);
  // Superelements come in the order in which the elements first name them, each once: element 3
  // gives se2, element 1 gives se1, and element 2 adds nothing new.
  EXPECT_EQ(ses, (std::vector<std::int32_t>{r.se2, r.se1}));

  const std::vector<std::int32_t> first{r.e1, 0};
  // One listed element is enough to drop its superelement: se1 goes although element 2 is not in
  // the list.
  se_without_elements(first, ses);
  EXPECT_EQ(ses, (std::vector<std::int32_t>{r.se2}));
  // An empty element list gives an empty result, not all superelements.
  se_without_elements({}, ses);
  EXPECT_TRUE(ses.empty());

  int sr = 0;
  nxt_srkey(sr);
  writ_sr(sr, SrFields{});
  SeFields f;
  int k = r.se2;
  // The record is read before it is rewritten, so that its other fields go back as they were and
  // only srkey changes.
  read_se(2, k, f);
  f.srkey = sr;
  rewr_se(r.se2, f);
  std::vector<std::int32_t> eles;
  se_element_list(sr, eles);
  EXPECT_EQ(eles, (std::vector<std::int32_t>{r.e3}));
}

// Two triangles of a square with the node chains of its outline and its diagonal.
struct Square {
  int n1, n2, n3, n4;
  int t1, t2;
  std::vector<int> chains;
};
// The triangles share the diagonal n1-n3, so each of the five chains is an edge of at least one of
// them.
Square build_square() {
  control().coord_system = kCoordCartesian;
  Square s;
  s.n1 = add_node(0.0f, 0.0f);
  s.n2 = add_node(0.01f, 0.0f);
  s.n3 = add_node(0.01f, 0.01f);
  s.n4 = add_node(0.0f, 0.01f);
  const int se = add_se(1);
  s.t1 = add_element(1, se, {s.n1, s.n2, s.n3});
  s.t2 = add_element(1, se, {s.n1, s.n3, s.n4});
  s.chains = {add_chain(s.n1, s.n2), add_chain(s.n2, s.n3), add_chain(s.n3, s.n4),
              add_chain(s.n4, s.n1), add_chain(s.n1, s.n3)};
  return s;
}

TEST(ElementSelectionTest, NodeChainsMustBeElementEdges) {
  Square s = build_square();
  const std::vector<std::int32_t> outline{s.n1, s.n2, s.n3, s.n4};
  std::vector<std::int32_t> keys, per_chain;
  EXPECT_EQ(chk_ndchn_edges(0, outline, keys, per_chain), 1);
  EXPECT_EQ(keys.size(), 5u);
  // The per-chain result is indexed by chain key, not by position in the key list.
  for (int c : s.chains) EXPECT_EQ(per_chain[static_cast<std::size_t>(c)], 2) << c;

  // A chain across the square that no element has as edge.
  const int cross = add_chain(s.n2, s.n4);
  // A single chain that is no element edge fails the whole check, and its own entry of 0 tells
  // which one it is.
  EXPECT_EQ(chk_ndchn_edges(1, outline, keys, per_chain), 0);
  EXPECT_EQ(per_chain[static_cast<std::size_t>(cross)], 0);
  // On the outline it fails as well.
  const std::vector<std::int32_t> cut_outline{s.n1, s.n2, s.n4};
  // This outline runs from n2 straight to n4, so the cross chain is now part of it and is marked
  // -1 instead of 0.
  EXPECT_EQ(chk_ndchn_edges(0, cut_outline, keys, per_chain), 0);
  EXPECT_EQ(per_chain[static_cast<std::size_t>(cross)], -1);
}

TEST(ElementSelectionTest, ElementLeavesTheElementListOfANode) {
  Square s = build_square();
  const int cells = db().db_counters[NUMNE];
  std::vector<std::int32_t> list;
  int n = s.n1;
  // Removing an element that the node does not list must leave the cell count alone.
  del_ele_from_nod(s.n1, 999);  // not in the list
  EXPECT_EQ(db().db_counters[NUMNE], cells);
  del_ele_from_nod(s.n1, s.t1);
  read_nd_ele(2, n, 10, list);
  EXPECT_EQ(list, (std::vector<std::int32_t>{s.t2}));
  EXPECT_EQ(db().db_counters[NUMNE], cells - 1);
  del_ele_from_nod(s.n1, s.t2);
  read_nd_ele(2, n, 10, list);
  EXPECT_TRUE(list.empty());
  // With its last element gone, the node's list pointer must be 0, which stands for an empty list.
  EXPECT_EQ(db().nod_table.el_pntr[static_cast<std::size_t>(s.n1)], 0);
  EXPECT_EQ(db().db_counters[NUMNE], cells - 2);
  // The freed cells are used again.
  add_el_to_nd(s.n1, s.t1);
  EXPECT_EQ(db().db_counters[NUMNE], cells - 1);
}

TEST(ElementSelectionTest, MiddleNodesGoOnlyWithoutMesh) {
  const int a = add_node(0.0f, 0.0f), b = add_node(0.01f, 0.0f), mid = add_node(0.005f, 0.0f);
  // The negative end nodes mark the arc. Deleting the middle node must keep both signs.
  const int chain = add_chain(-a, -b, mid);  // an arc chain keeps its mark
  const int nodes = get_numnd();
  del_ndchn_mid_nodes();
  int key = chain, start, end, middle;
  read_ndchn_sign(2, key, start, end, middle);
  EXPECT_EQ(middle, 0);
  EXPECT_EQ(start, -a);
  EXPECT_EQ(end, -b);
  // The middle node itself is deleted too, not just its reference in the chain.
  EXPECT_EQ(get_numnd(), nodes - 1);
  EXPECT_FALSE(db().nod_table.in_use(mid));

  reset_state();
  Square s = build_square();
  const int m2 = add_node(0.005f, 0.0f);
  const int c2 = add_chain(s.n1, s.n2, m2);
  del_ndchn_mid_nodes();  // the model has elements: nothing changes
  key = c2;
  read_ndchn_sign(2, key, start, end, middle);
  EXPECT_EQ(middle, m2);
}

TEST(ElementSelectionTest, MergedPointTakesItsLinesAlong) {
  int p1, p2, p3, p4;
  nxt_ptkey(p1);
  writ_pnt(p1, 0.0f, 0.0f);
  nxt_ptkey(p2);
  writ_pnt(p2, 1.0f, 0.0f);
  nxt_ptkey(p3);
  writ_pnt(p3, 2.0f, 0.0f);
  nxt_ptkey(p4);
  writ_pnt(p4, 3.0f, 0.0f);
  int l1, l2, l3;
  nxt_lnkey(l1);
  writ_lin(l1, p1, p2);
  nxt_lnkey(l2);
  writ_lin(l2, p2, p3);
  nxt_lnkey(l3);
  writ_lin(l3, -p2, -p4);  // an arc
  // The first point is the one that disappears: p2 goes, p3 stays, and line ends at p2 move to p3
  // with their sign kept.
  merge_pnt(p2, p3);
  EXPECT_EQ(get_numpt(), 3);
  auto line = [](int key) {
    int a = 0, c = 0, k = key;
    read_lin_sign(2, k, a, c);
    return std::pair{a, c};
  };
  EXPECT_EQ(line(l1), std::pair(p1, p3));
  EXPECT_EQ(line(l2), std::pair(p3, p3));  // stays until the next merge
  EXPECT_EQ(line(l3), std::pair(-p3, -p4));
  EXPECT_EQ(get_numln(), 3);
  merge_pnt(p1, p4);
  EXPECT_EQ(get_numln(), 2);  // the line p3-p3 is gone
  EXPECT_EQ(line(l1), std::pair(p4, p3));
}

TEST(ElementSelectionTest, ContinuingLineAtAPoint) {
  auto point = [](float x, float y) {
    int k;
    nxt_ptkey(k);
    writ_pnt(k, x, y);
    return k;
  };
  auto line = [](int a, int b) {
    int k;
    nxt_lnkey(k);
    writ_lin(k, a, b);
    return k;
  };
  const int a = point(0.0f, 0.0f), b = point(1.0f, 0.0f), c = point(2.0f, 0.0f),
            d = point(1.0f, 1.0f), e = point(1.0f, -1.0f);
  const int l = line(a, b);
  const int straight = line(b, c);
  int out_line = -1, out_point = -1, dir = 0, status = -1;
  // The walk arrives along the line from a to b and asks what goes on at b.
  next_lin_at_pnt(l, a, b, out_line, out_point, dir, status);
  EXPECT_EQ(status, 0);  // one nearly straight continuation
  EXPECT_EQ(out_line, straight);
  EXPECT_EQ(out_point, c);
  // The direction is 1 because the line found is stored as starting at b.
  EXPECT_EQ(dir, 1);

  // Angles are counted counterclockwise from b->a, which points to 180 degrees. The line to d
  // points to 90 degrees, and 90 - 180 + 360 = 270; the straight one lies at 180.
  const int left = line(d, b);   // 270 degrees from b->a
  const int right = line(b, e);  // 90 degrees
  next_lin_at_pnt(l, a, b, out_line, out_point, dir, status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(out_line, left);  // the largest angle
  EXPECT_EQ(out_point, d);
  // The line is stored from d to b, so leaving b along it runs against its direction.
  EXPECT_EQ(dir, -1);
  (void)right;

  next_lin_at_pnt(straight, b, c, out_line, out_point, dir, status);
  EXPECT_EQ(status, 3);       // nothing goes on at c
  EXPECT_EQ(out_line, left);  // outputs unchanged
}

}  // namespace
}  // namespace quelm::model
