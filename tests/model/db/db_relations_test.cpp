/*
 * Builds small models in the tables and checks the queries that follow links between elements,
 * superelements, subregions and windings, and those that find neighbours and boundary loops from
 * shared nodes. The link helpers write both directions, the upper key in the record and the member
 * in the list of the upper record, since some queries climb and others descend. Access code 2 asks
 * for the record of the given key, and the key goes in by reference, so a query can change it. The
 * expected keys rest on the order in which records are added, which makes the order of the setup
 * calls part of each test.
 */
#include "model/db/db_relations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "model/db/db_subregions_windings.h"
#include "model/db_test_helpers.h"

namespace quelm::model {
namespace db_relations_test {
namespace {

using test::add_element;
using test::add_node;
using test::add_se;
using test::stop_text;
using Keys = std::vector<std::int32_t>;

// Links a superelement to its subregion in both directions. The record is read first because a
// rewrite is accepted just for the record read last, and because the read fills the other fields
// that go back unchanged. The order of these calls becomes the list order that the descending
// queries return.
void set_se_subregion(int se, int sr) {
  SeFields f;
  int key = se;
  read_se(2, key, f);
  f.srkey = sr;
  rewr_se(se, f);
  add_se_to_sr(sr, se);
}

// Takes the next subregion key and writes the record with its winding key. With 0 the subregion
// belongs to no winding and enters no list; a positive winding must already be written, since
// add_sr_to_wb stops on a missing one.
int new_sr(int wb) {
  int k;
  nxt_srkey(k);
  SrFields f;
  f.wbkey = wb;
  writ_sr(k, f);
  if (wb > 0) add_sr_to_wb(wb, k);
  return k;
}

// Superelement 5 in subregion 2 of winding 3.
struct Hierarchy {
  int ele;
  // The keys differ on each level: the first subregion has no winding, the second gets key 2 and
  // winding 3, and the last of five superelements is linked to it. A query that mixes up two
  // levels therefore gives a wrong number instead of passing by chance.
  Hierarchy() {
    for (int i = 0; i < 5; ++i) add_se();
    for (int i = 0; i < 3; ++i) writ_wb(i + 1, WbFields{});
    new_sr(0);
    new_sr(3);
    set_se_subregion(5, 2);
    ele = add_element(1, 5, {add_node(0, 0), add_node(1, 0), add_node(0, 1)});
  }
};

TEST(UpperKeys, OfAnElementAreItsSuperelementSubregionAndWinding) {
  Hierarchy h;
  int e = h.ele, se = -1, sr = -1, wb = -1;
  get_upkeys_ele(2, e, se, sr, wb);
  EXPECT_EQ(se, 5);
  EXPECT_EQ(sr, 2);
  EXPECT_EQ(wb, 3);
  int s = 5;
  get_upkeys_se(2, s, sr, wb);
  EXPECT_EQ(sr, 2);
  EXPECT_EQ(wb, 3);
}

// A superelement without a subregion is a valid state and no broken link, so the climb ends with
// zeros. The -1 put in before the call shows that both keys are really written.
TEST(UpperKeys, SuperelementWithoutSubregionGivesZeros) {
  for (int i = 0; i < 5; ++i) add_se();
  int e = add_element(1, 5, {add_node(0, 0), add_node(1, 0), add_node(0, 1)});
  int se, sr = -1, wb = -1;
  get_upkeys_ele(2, e, se, sr, wb);
  EXPECT_EQ(se, 5);
  EXPECT_EQ(sr, 0);
  EXPECT_EQ(wb, 0);
}

TEST(UpperKeys, BrokenLinksAndFreeKeysStop) {
  Hierarchy h;
  EXPECT_EQ(stop_text([] {
              int e = 9, a, b, c;
              get_upkeys_ele(2, e, a, b, c);
            }),
            " Data structure error: subroutine GET_UPKEYS_ELE");
  // Written straight to the table to get a link that leads nowhere; Hierarchy makes just five
  // superelements.
  writ_ele(h.ele + 1, 1, 7, 1, 1, 0, 0);  // superelement 7 does not exist
  EXPECT_EQ(stop_text([&] {
              int e = h.ele + 1, a, b, c;
              get_upkeys_ele(2, e, a, b, c);
            }),
            " Data structure error: subroutine GET_UPKEYS_ELE");
  EXPECT_EQ(stop_text([] {
              int s = 9, b, c;
              get_upkeys_se(2, s, b, c);
            }),
            " Data structure error: subroutine GET_UPKEYS_SE");
}

// Subregion 3 is written with winding key -3 and without the add_sr_to_wb call that new_sr makes,
// yet it counts as a member of winding 3. Subregion 1, with winding key 0, stays out.
TEST(WindingQueries, CompareTheWindingKeyByAbsoluteValue) {
  for (int i = 0; i < 3; ++i) writ_wb(i + 1, WbFields{});
  new_sr(0);
  int plain = new_sr(3);
  SrFields f;
  f.wbkey = -3;
  writ_sr(3, f);
  Keys got;
  EXPECT_EQ(get_wb_sr(3, got), 2);
  EXPECT_EQ(got, (Keys{plain, 3}));
}

TEST(ListQueries, CollectMembersThroughTheHierarchyInListOrder) {
  writ_wb(1, WbFields{});
  int sr1 = new_sr(1), sr2 = new_sr(1);
  int se1 = add_se(), se2 = add_se(), se3 = add_se();
  set_se_subregion(se1, sr1);
  set_se_subregion(se3, sr2);
  // The third superelement is linked before the second, so list order and key order differ: the
  // lists give se3, se2 and, one level down, e3, e4, e2.
  set_se_subregion(se2, sr2);
  int a = add_node(0, 0), b = add_node(1, 0), c = add_node(0, 1);
  int e1 = add_element(1, se1, {a, b, c});
  int e2 = add_element(1, se2, {a, b, c});
  int e3 = add_element(1, se3, {a, b, c});
  int e4 = add_element(1, se3, {a, b, c});
  Keys got;
  int key = sr2;
  EXPECT_EQ(get_sr_se(2, key, got), 2);
  EXPECT_EQ(got, (Keys{se3, se2}));
  EXPECT_EQ(get_sr_ele(2, key, got), 3);
  EXPECT_EQ(got, (Keys{e3, e4, e2}));
  key = 1;
  EXPECT_EQ(get_wb_se(2, key, got), 3);
  EXPECT_EQ(got, (Keys{se1, se3, se2}));
  EXPECT_EQ(get_wb_ele(2, key, got), 4);
  EXPECT_EQ(got, (Keys{e1, e3, e4, e2}));
  // No subregion 9 exists: the query returns 0 members and sets the key to -1 instead of stopping.
  key = 9;
  EXPECT_EQ(get_sr_se(2, key, got), 0);
  EXPECT_EQ(key, -1);
}

// Two triangles over the unit square and a third beyond the edge b-c.
struct ThreeTriangles {
  int a, b, c, d, e, se, t1, t2, t3;
  // The corners of each triangle run counterclockwise, so two neighbours pass their shared edge in
  // opposite directions: b to c in t1, c to b in t3.
  ThreeTriangles() {
    a = add_node(0, 0);
    b = add_node(1, 0);
    c = add_node(1, 1);
    d = add_node(0, 1);
    e = add_node(2, 0.5f);
    se = add_se();
    t1 = add_element(1, se, {a, b, c});
    t2 = add_element(1, se, {a, c, d});
    t3 = add_element(1, se, {b, e, c});
  }
};

TEST(EdgeQueries, InteriorEdgeHasTwoElementsAndOuterEdgeOne) {
  ThreeTriangles m;
  Keys got;
  EXPECT_EQ(get_edge_ele(m.a, m.c, got), 2);
  EXPECT_EQ(got, (Keys{m.t1, m.t2}));
  EXPECT_EQ(get_edge_ele(m.a, m.b, got), 1);
  EXPECT_EQ(get_ele_nbr(m.t1, m.a, m.c), m.t2);
  EXPECT_EQ(get_ele_nbr(m.t1, m.a, m.b), 0);
  std::array<std::int32_t, 2> two{};
  EXPECT_EQ(get_edge_ele_scan(m.b, m.c, two), 2);
  EXPECT_EQ(two, (std::array<std::int32_t, 2>{m.t1, m.t3}));
}

// A negative superelement key marks an element of the infinite layer. The plain neighbour query
// still finds t3, while get_ele_nbr_other and the edge list leave it out, so edge b-c counts one
// element instead of two.
TEST(EdgeQueries, OtherNeighbourSkipsTheInfiniteLayer) {
  ThreeTriangles m;
  int key = m.t3, type, se;
  float r1, r2, m1, m2;
  read_ele(2, key, type, se, r1, r2, m1, m2);
  rewr_ele(m.t3, type, -se, r1, r2, m1, m2);
  EXPECT_EQ(get_ele_nbr(m.t1, m.b, m.c), m.t3);
  EXPECT_EQ(get_ele_nbr_other(m.t1, m.b, m.c), 0);
  Keys got;
  EXPECT_EQ(get_edge_ele(m.b, m.c, got), 1);
}

TEST(NodeQueries, ScanOfTheCellsAndReadingEveryElementAgree) {
  ThreeTriangles m;
  Keys scan, all;
  EXPECT_EQ(get_nd_ele_scan(m.c, scan), 3);
  EXPECT_EQ(get_nd_ele_all(m.c, all), 3);
  // The scan promises no order, whereas reading every element gives ascending keys; sorting makes
  // the two comparable.
  std::sort(scan.begin(), scan.end());
  EXPECT_EQ(scan, all);
  EXPECT_EQ(get_nd_ele_all(m.e, all), 1);
}

// The sides of t1 (a, b, c) are a-b = 1, b-c = 2 and c-a = 3. Nodes a and e share no side of it,
// which gives 0.
TEST(EdgeIndex, IsTheLocalSideNumberOrZero) {
  ThreeTriangles m;
  EXPECT_EQ(get_ele_edge_index(m.c, m.a, m.t1), 3);
  EXPECT_EQ(get_ele_edge_index(m.a, m.b, m.t1), 1);
  EXPECT_EQ(get_ele_edge_index(m.a, m.e, m.t1), 0);
}

// The two nodes are input and output: b, c comes back as c, b, the direction in which t3 runs
// along the edge, so a walk can go on from the neighbour.
TEST(NeighbourAcrossEdge, ComesWithTheEdgeReversed) {
  ThreeTriangles m;
  int n1 = m.b, n2 = m.c;
  EXPECT_EQ(get_ele_nbr_dedup(m.t1, n1, n2), m.t3);
  EXPECT_EQ(n1, m.c);
  EXPECT_EQ(n2, m.b);
  n1 = m.a;
  n2 = m.b;
  EXPECT_EQ(get_ele_nbr_dedup(m.t1, n1, n2), 0);
}

// Edge b-c has three elements here: the given one, the quadrilateral on the same side and the true
// neighbour. The query deletes the overlapping one from the model, so elements fall from 3 to 2
// and its key is no longer valid.
TEST(NeighbourAcrossEdge, ElementLyingOnTopOfTheGivenOneIsDeleted) {
  int se = add_se();
  int a = add_node(0, 0), b = add_node(1, 0), c = add_node(0, 1), y = add_node(-1, 1);
  int d = add_node(1, 1);
  int own = add_element(1, se, {a, b, c});
  int cover = add_element(2, se, {c, y, a, b});  // covers the triangle a-b-c
  int across = add_element(1, se, {b, d, c});
  int n1 = b, n2 = c;
  EXPECT_EQ(get_ele_nbr_dedup(own, n1, n2), across);
  EXPECT_EQ(n1, c);
  EXPECT_EQ(get_numel(), 2);
  int k = cover;
  EXPECT_FALSE(check_ele_key(k));
}

// Each pair is a corner and the middle node of the edge after it, 0 on a straight edge. The shared
// edge a-c drops out. Starts count pairs from 1 and end with one past the last: 1 and 5 for four
// pairs.
TEST(BoundaryLoops, TwoTrianglesSharingAnEdgeHaveOneLoopOfFourCorners) {
  ThreeTriangles m;
  EdgeLoops loops;
  get_ele_list_edges(Keys{m.t1, m.t2}, loops);
  EXPECT_EQ(loops.loop_count, 1);
  EXPECT_EQ(loops.pair_count, 4);
  EXPECT_EQ(loops.pairs, (Keys{m.a, 0, m.b, 0, m.c, 0, m.d, 0}));
  EXPECT_EQ(loops.loop_starts, (Keys{1, 5}));
}

TEST(BoundaryLoops, RingOfElementsHasAnOuterAndAnInnerLoop) {
  // A 3 x 3 grid of quadrilaterals without the middle one.
  int n[4][4];
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) n[j][i] = add_node(static_cast<float>(i), static_cast<float>(j));
  }
  int se = add_se();
  Keys ring;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1) continue;
      ring.push_back(add_element(2, se, {n[j][i], n[j][i + 1], n[j + 1][i + 1], n[j + 1][i]}));
    }
  }
  EdgeLoops loops;
  get_ele_list_edges(ring, loops);
  EXPECT_EQ(loops.loop_count, 2);
  EXPECT_EQ(loops.pair_count, 16);
  ASSERT_EQ(loops.loop_starts.size(), 3u);
  EXPECT_EQ(loops.loop_starts[2], 17);
  // The outer loop comes first with 12 corners, the inner one has 4, so the starts are 1, 13 and
  // 17.
  EXPECT_EQ(loops.loop_starts[1] - loops.loop_starts[0], 12);
}

TEST(BoundaryLoops, GridsAboutAHoleGiveTwoLoopsOnEitherSideOfThirtyTwoElements) {
  // An n x m grid of quadrilaterals without the cell (1, 1): the outer loop has 2 (n + m) corners,
  // the inner one 4. Lists of up to 32 elements and longer ones are joined in different ways;
  // loops given again into the same result are the same.
  struct Grid {
    int n, m;
  };
  // Without the hole these are 8, 31, 32, 35 and 35 elements, so the limit of 32 is met from
  // below, exactly and from above.
  for (const Grid g : {Grid{3, 3}, Grid{4, 8}, Grid{3, 11}, Grid{3, 12}, Grid{6, 6}}) {
    SCOPED_TRACE(std::to_string(g.n) + " x " + std::to_string(g.m));
    reset_state();
    std::vector<int> node;  // row by row
    for (int j = 0; j <= g.m; ++j) {
      for (int i = 0; i <= g.n; ++i) {
        node.push_back(add_node(static_cast<float>(i), static_cast<float>(j)));
      }
    }
    // Nodes lie n + 1 to a row: for n = 3, at(2, 1) is entry 1 * 4 + 2 = 6.
    auto at = [&](int i, int j) { return node[static_cast<std::size_t>(j * (g.n + 1) + i)]; };
    const int se = add_se();
    Keys grid;
    for (int j = 0; j < g.m; ++j) {
      for (int i = 0; i < g.n; ++i) {
        if (i == 1 && j == 1) continue;
        grid.push_back(
            add_element(2, se, {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}));
      }
    }
    EdgeLoops loops;
    get_ele_list_edges(grid, loops);
    EXPECT_EQ(loops.loop_count, 2);
    EXPECT_EQ(loops.pair_count, 2 * (g.n + g.m) + 4);
    ASSERT_EQ(loops.loop_starts.size(), 3u);
    EXPECT_EQ(loops.loop_starts[0], 1);
    EXPECT_EQ(loops.loop_starts[2], loops.pair_count + 1);
    // Either loop may come first, so its length is checked against both possible values.
    const int first = loops.loop_starts[1] - loops.loop_starts[0];
    EXPECT_TRUE(first == 4 || first == 2 * (g.n + g.m)) << first;
    const EdgeLoops first_result = loops;
    get_ele_list_edges(grid, loops);
    EXPECT_EQ(loops.pairs, first_result.pairs);
    EXPECT_EQ(loops.loop_starts, first_result.loop_starts);
    EXPECT_EQ(loops.pair_count, first_result.pair_count);
  }
}

// The six nodes of a type 3 element alternate corner and middle node, which is also the layout of
// the pairs: three pairs, hence starts 1 and 4.
TEST(BoundaryLoops, SecondOrderEdgesCarryTheirMiddleNodes) {
  int se = add_se();
  int c1 = add_node(0, 0), m1 = add_node(0.5f, 0), c2 = add_node(1, 0);
  int m2 = add_node(0.5f, 0.5f), c3 = add_node(0, 1), m3 = add_node(0, 0.5f);
  int e = add_element(3, se, {c1, m1, c2, m2, c3, m3});
  EdgeLoops loops;
  get_ele_list_edges(Keys{e}, loops);
  EXPECT_EQ(loops.pairs, (Keys{c1, m1, c2, m2, c3, m3}));
  EXPECT_EQ(loops.loop_starts, (Keys{1, 4}));
}

}  // namespace
}  // namespace db_relations_test
}  // namespace quelm::model
