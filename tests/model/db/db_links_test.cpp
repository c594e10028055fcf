// Link lists between the tables: elements of nodes, nodes of elements, elements and boundary
// segments of superelements, superelements of subregions, subregions of windings, curves of
// the curve file.
#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <vector>

#include "base/program_state.h"
#include "model/chains/ndchn_relations.h"
#include "model/db/db_access.h"
#include "model/db/db_curves.h"
#include "model/db/element_selection.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db_test_helpers.h"
#include "model/materials/mc_key_curves.h"
#include "model/db/model_db.h"

namespace quelm::model {
namespace {

using test::add_chain;
using test::add_element;
using test::add_node;
using test::add_se;
using test::stop_text;
using Keys = std::vector<std::int32_t>;

// The cells of a list from its head: (value, link) pairs.
template <class P>
std::vector<std::pair<int, int>> cells(const P& pool, int head) {
  // The walk stops at the first link that is zero or negative, but the cell holding that link is
  // recorded first, so the last pair carries the end mark for the tests to check. A head of 0
  // gives an empty vector. The list must really end: in a ring this loop would never finish.
  std::vector<std::pair<int, int>> out;
  for (int c = head; c > 0; c = pool.link[static_cast<std::size_t>(c)]) {
    out.emplace_back(pool.value[static_cast<std::size_t>(c)],
                     pool.link[static_cast<std::size_t>(c)]);
    if (pool.link[static_cast<std::size_t>(c)] <= 0) break;
  }
  return out;
}

// Element 11 is offered twice and the second offer must take no cell, so two cells remain and
// NUMNE is 2. The end mark is the negated key of the owning node, which lets a walk that reaches
// the end tell whose list it was on.
TEST(NodeElementList, EndsWithTheNegatedNodeKeyAndHoldsEachElementOnce) {
  int n = add_node(0, 0);
  add_el_to_nd(n, 11);
  add_el_to_nd(n, 12);
  add_el_to_nd(n, 11);
  auto list = cells(db().nd_el_pool, db().nod_table.el_pntr[static_cast<std::size_t>(n)]);
  // ASSERT rather than EXPECT, because the lines below index the vector and a shorter list would
  // be read out of bounds.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].first, 11);
  EXPECT_EQ(list[1], std::make_pair(12, -n));
  EXPECT_EQ(db().db_counters[NUMNE], 2);
}

// With 25 elements attached and a maximum of 20, the return value is the number delivered, not the
// length of the list, and the elements are the first 20 in the order they were added. A maximum of
// 0 delivers none.
TEST(NodeElementList, ReadIsCutAtTheMaximumInListOrder) {
  int n = add_node(0, 0);
  for (int e = 1; e <= 25; ++e) add_el_to_nd(n, e);
  Keys got;
  int key = n;
  EXPECT_EQ(read_nd_ele(2, key, 20, got), 20);
  EXPECT_EQ(got.front(), 1);
  EXPECT_EQ(got.back(), 20);
  EXPECT_EQ(read_nd_ele(2, key, 0, got), 0);
}

TEST(NodeElementList, FreedCellsAreReusedLastFreedFirst) {
  int a = add_node(0, 0), b = add_node(1, 0);
  add_el_to_nd(a, 1);
  add_el_to_nd(a, 2);
  add_el_to_nd(b, 3);
  clear_nd_ele(a);  // frees cells 1 and 2, cell 2 last
  EXPECT_EQ(db().db_counters[NUMNE], 1);
  EXPECT_EQ(db().nod_table.el_pntr[static_cast<std::size_t>(a)], 0);
  // Each call takes a cell, so three calls show the whole order: 2 was freed last and comes first,
  // then 1, and once the freed cells are used up the next unused cell, 4. Cell 3 still belongs to
  // node b.
  EXPECT_EQ(nxt_neptr(), 2);
  EXPECT_EQ(nxt_neptr(), 1);
  EXPECT_EQ(nxt_neptr(), 4);
}

// The new list is longer than the old one, and NUMNE ends at 3 rather than 5, which shows that the
// two old cells were released and not just unlinked.
TEST(NodeElementList, RewritingAListFreesTheOldCells) {
  int n = add_node(0, 0);
  add_el_to_nd(n, 1);
  add_el_to_nd(n, 2);
  Keys fresh{7, 8, 9};
  writ_nd_ele(n, fresh);
  Keys got;
  read_nd_ele(2, n, 100, got);
  EXPECT_EQ(got, fresh);
  EXPECT_EQ(db().db_counters[NUMNE], 3);
}

TEST(ElementNodeList, SecondOrderQuadrilateralReadsEightNodesCornersOdd) {
  int se = add_se();
  std::vector<int> n;
  const float xy[8][2] = {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f},
                          {1, 1}, {0.5f, 1}, {0, 1}, {0, 0.5f}};
  // The points run round the outline from (0,0), corner and mid-side in turn, so corners sit at
  // indices 0, 2, 4 and 6, which are the odd positions when counting from one.
  for (auto& p : xy) n.push_back(add_node(p[0], p[1]));
  int e = add_element(4, se, {n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]});
  EleNodes got{};
  int key = e;
  ASSERT_EQ(read_ele_nd(2, key, got), 8);
  EXPECT_EQ(got[0], n[0]);
  EXPECT_EQ(got[2], n[2]);
  EXPECT_EQ(got[4], n[4]);
  EXPECT_EQ(got[6], n[6]);
  auto list = cells(db().el_nd_pool, db().ele_table.nd_pntr[static_cast<std::size_t>(e)]);
  EXPECT_EQ(list.back().second, -e);
}

// Three triangles share nodes b and c. Deleting e2 takes the middle entry out of node b's list and
// out of the superelement's list, so both must close the gap and still read e1, e3.
TEST(ElementDeletion, LeavesSharedNodesWithTheOtherElementsInOrder) {
  int se = add_se();
  int a = add_node(0, 0), b = add_node(1, 0), c = add_node(0, 1), d = add_node(1, 1);
  int e1 = add_element(1, se, {a, b, c});
  int e2 = add_element(1, se, {b, d, c});
  int e3 = add_element(1, se, {c, d, b});
  del_ele(e2);
  Keys got;
  int key = b;
  read_nd_ele(2, key, 100, got);
  EXPECT_EQ(got, (Keys{e1, e3}));
  key = se;
  get_se_ele(2, key, got);
  EXPECT_EQ(got, (Keys{e1, e3}));
  del_ele(e1);
  key = a;
  EXPECT_EQ(read_nd_ele(2, key, 100, got), 0);  // a belonged to e1 only
  EXPECT_EQ(get_numel(), 1);
  // Only e3 is left: three cells for its nodes, three cells for the nodes pointing back to it and
  // one cell in the superelement's list.
  EXPECT_EQ(db().db_counters[NUMEN], 3);
  EXPECT_EQ(db().db_counters[NUMNE], 3);
  EXPECT_EQ(db().db_counters[NUMSEE], 1);
}

// Key 5 has no element, so the stop comes from the read at the start of the deletion and the
// element count stays 1. Key 0 is treated differently: the call returns without a stop.
TEST(ElementDeletion, OfAFreeKeyStopsBeforeAnythingChanges) {
  int se = add_se();
  int a = add_node(0, 0), b = add_node(1, 0), c = add_node(0, 1);
  add_element(1, se, {a, b, c});
  EXPECT_EQ(stop_text([] { del_ele(5); }), " Data structure error: subroutine READ_ELE");
  EXPECT_EQ(get_numel(), 1);
  EXPECT_EQ(stop_text([] { del_ele(0); }), "<no stop>");
}

// Superelement key 0 means the element belongs to none, so the deletion has no superelement list
// to update and must not stop for lack of one.
TEST(ElementDeletion, ElementWithoutSuperelementCanBeDeleted) {
  int a = add_node(0, 0), b = add_node(1, 0), c = add_node(0, 1);
  int e = add_element(1, 0, {a, b, c});
  EXPECT_EQ(stop_text([&] { del_ele(e); }), "<no stop>");
  EXPECT_EQ(get_numel(), 0);
}

// Once the last cell is gone the head is 0, so the next addition has no cell to append to. It must
// start a list of one cell that carries the end mark -se itself.
TEST(SuperelementElementList, RemovingTheOnlyElementEmptiesTheListAndAddingStartsItAgain) {
  int se = add_se();
  add_el_to_se(se, 40);
  del_el_to_se(40, se);
  EXPECT_EQ(db().se_table.elpntr[static_cast<std::size_t>(se)], 0);
  add_el_to_se(se, 41);
  auto list = cells(db().se_el_pool, db().se_table.elpntr[static_cast<std::size_t>(se)]);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], std::make_pair(41, -se));
}

TEST(SuperelementElementList, RemovingAnAbsentElementStops) {
  int se = add_se();
  add_el_to_se(se, 40);
  EXPECT_EQ(stop_text([&] { del_el_to_se(41, se); }),
            " F-ERROR in subroutine DEL_EL_TO_SE, record not found");
  // A superelement that does not exist gives the same message as an element missing from an
  // existing list.
  EXPECT_EQ(stop_text([&] { del_el_to_se(40, se + 1); }),
            " F-ERROR in subroutine DEL_EL_TO_SE, record not found");
}

TEST(SuperelementElementList, WritersRefuseAMissingSuperelementInsteadOfUsingTheCursor) {
  int se = add_se();
  EXPECT_EQ(stop_text([&] { add_el_to_se(se + 1, 1); }),
            " F-ERROR in subroutine ADD_EL_TO_SE, record not found");
  Keys chains{1, 2};
  EXPECT_EQ(stop_text([&] { writ_se_ndchn(se + 1, chains); }),
            " F-ERROR in subroutine WRIT_SE_NDCHN, record not found");
  // The refused boundary must not land on the superelement that was created last, so its boundary
  // head is still 0.
  EXPECT_EQ(db().se_table.ncpntr[static_cast<std::size_t>(se)], 0);
}

// A square of four boundary segments around superelement 1.
struct SquareBoundary {
  int n[4];
  int c[4];
  int se;
  // Segment i runs from corner i to corner i+1, and the modulo makes the last one run from n[3]
  // back to n[0]. The superelement starts without a boundary; the tests write the segments and
  // signs they need.
  SquareBoundary() {
    n[0] = add_node(0, 0);
    n[1] = add_node(1, 0);
    n[2] = add_node(1, 1);
    n[3] = add_node(0, 1);
    for (int i = 0; i < 4; ++i) c[i] = add_chain(n[i], n[(i + 1) % 4]);
    se = add_se();
  }
};

// The reader gives one node for each segment, the one where travel enters it. c[0] enters at n[0];
// c[2] runs from n[2] to n[3], so reversed it enters at n[3]; c[3] also enters at n[3]. The
// repeated node is kept.
TEST(BoundaryList, CornerNodesFollowTheDirectionOfTravel) {
  SquareBoundary s;
  // Segment 2 travelled backwards: its end node is where travel enters it.
  Keys chains{s.c[0], -s.c[2], s.c[3]};
  writ_se_ndchn(s.se, chains);
  Keys nodes;
  EXPECT_EQ(read_spel_nd(s.se, nodes), 3);
  EXPECT_EQ(nodes, (Keys{s.n[0], s.n[3], s.n[3]}));
  auto list = cells(db().se_nc_pool, db().se_table.ncpntr[static_cast<std::size_t>(s.se)]);
  // Boundary lists end with a plain 0, unlike the element lists, which end with the negated key of
  // their owner.
  EXPECT_EQ(list.back().second, 0);
}

// Segment c1 yields its entry node a and then its middle node m; c2 has no middle node and yields
// only b. The count is therefore 3 nodes from 2 segments.
TEST(BoundaryList, WithMiddleNodesAddsThemAfterTheEntryNode) {
  int a = add_node(0, 0), b = add_node(1, 0), m = add_node(0.5f, 0);
  int c1 = add_chain(a, b, m);
  int c2 = add_chain(b, a);
  int se = add_se();
  writ_se_ndchn(se, Keys{c1, c2});
  Keys nodes;
  EXPECT_EQ(read_spel_nd_all(se, nodes), 3);
  EXPECT_EQ(nodes, (Keys{a, m, b}));
}

// A single segment cannot enclose an area. The segment reader returns 0 yet still fills in the one
// key, so a caller must not take the count for the size of the vector. The node reader returns 0
// as well.
TEST(BoundaryList, OfOneSegmentReadsAsCountZero) {
  SquareBoundary s;
  writ_se_ndchn(s.se, Keys{s.c[0]});
  Keys chains, nodes;
  int key = s.se;
  EXPECT_EQ(read_se_ndchn(2, key, chains), 0);
  ASSERT_EQ(chains.size(), 1u);
  EXPECT_EQ(chains[0], s.c[0]);
  EXPECT_EQ(read_spel_nd(s.se, nodes), 0);
}

// Only four segments exist, so key 77 in the list refers to no record. Writing the list is
// accepted; the stop comes when the nodes are looked up.
TEST(BoundaryList, SegmentNotInUseStopsTheNodeReader) {
  SquareBoundary s;
  writ_se_ndchn(s.se, Keys{s.c[0], 77});
  Keys nodes;
  EXPECT_EQ(stop_text([&] { read_spel_nd(s.se, nodes); }),
            "Data structure error: subroutine READ_SPEL_ND");
}

TEST(BoundaryList, SplittingASegmentFollowsEachListsDirection) {
  // (+5, -9, +12) and a neighbour (+9, +3), with key numbers as in a real model.
  for (int i = 0; i < 21; ++i) add_chain(1, 2);
  int se1 = add_se(), se2 = add_se();
  writ_se_ndchn(se1, Keys{5, -9, 12});
  writ_se_ndchn(se2, Keys{9, 3});
  // Segment 9 becomes 20 followed by 21. Where it was travelled backwards, both the order and the
  // signs turn round, so -9 becomes -21, -20. The two lists grow from 3 and 2 cells to 4 and 3,
  // which is the 7 checked below.
  split_ndchn_in_se(9, 20, 21);
  Keys got;
  int key = se1;
  read_se_ndchn(2, key, got);
  EXPECT_EQ(got, (Keys{5, -21, -20, 12}));
  key = se2;
  read_se_ndchn(2, key, got);
  EXPECT_EQ(got, (Keys{20, 21, 3}));
  EXPECT_EQ(db().db_counters[NUMSND], 7);
  EXPECT_EQ(get_numnc(), 21);  // the old record stays
}

// The replacement follows the sign of the entry it replaces: +4 becomes 10, 11, 12 and -4 becomes
// -12, -11, -10. Unlike a split, this removes the old record, so 12 segments become 11 and key 4
// is the next one handed out.
TEST(BoundaryList, ReplacingASegmentBySeveralDeletesTheOldRecord) {
  for (int i = 0; i < 12; ++i) add_chain(1, 2);
  int se1 = add_se(), se2 = add_se();
  writ_se_ndchn(se1, Keys{1, 4, 2});
  writ_se_ndchn(se2, Keys{-4, 3});
  replace_ndchn_in_se(4, Keys{10, 11, 12});
  Keys got;
  int key = se1;
  read_se_ndchn(2, key, got);
  EXPECT_EQ(got, (Keys{1, 10, 11, 12, 2}));
  key = se2;
  read_se_ndchn(2, key, got);
  EXPECT_EQ(got, (Keys{-12, -11, -10, 3}));
  EXPECT_EQ(get_numnc(), 11);
  int next;
  nxt_nckey(next);
  EXPECT_EQ(next, 4);
}

// A boundary that loses a segment is no longer closed, so its whole list is dropped, whether it
// held the segment forwards or backwards. Of 4 + 2 + 2 cells only the two of the superelement that
// never used c[3] remain, and the other three segments keep their records.
TEST(BoundaryList, DeletingASegmentEmptiesTheBoundariesThatHoldItAndFreesItsKey) {
  SquareBoundary s;
  int other = add_se();
  writ_se_ndchn(s.se, Keys{s.c[0], s.c[1], s.c[2], s.c[3]});
  writ_se_ndchn(other, Keys{-s.c[3], s.c[1]});
  int keep = add_se();
  writ_se_ndchn(keep, Keys{s.c[0], s.c[1]});
  del_ndchn_rec(s.c[3]);
  EXPECT_EQ(db().se_table.ncpntr[static_cast<std::size_t>(s.se)], 0);
  EXPECT_EQ(db().se_table.ncpntr[static_cast<std::size_t>(other)], 0);
  EXPECT_NE(db().se_table.ncpntr[static_cast<std::size_t>(keep)], 0);
  EXPECT_EQ(db().db_counters[NUMSND], 2);
  EXPECT_EQ(get_numnc(), 3);
  int next;
  nxt_nckey(next);
  EXPECT_EQ(next, s.c[3]);
}

TEST(SuperelementDeletion, GivesBackItsKeyAndItsListCells) {
  SquareBoundary s;
  writ_se_ndchn(s.se, Keys{s.c[0], s.c[1], s.c[2], s.c[3]});
  add_el_to_se(s.se, 1);
  int sr;
  nxt_srkey(sr);
  writ_sr(sr, SrFields{});
  add_se_to_sr(sr, s.se);
  SeFields f;
  int key = s.se;
  read_se(2, key, f);
  // Membership is stored on both sides: in the subregion's list, filled above, and in the
  // superelement's own srkey, set here. Both have to agree before the deletion.
  f.srkey = sr;
  rewr_se(s.se, f);
  del_se(s.se);
  EXPECT_EQ(get_numse(), 0);
  EXPECT_EQ(db().db_counters[NUMSND], 0);
  EXPECT_EQ(db().db_counters[NUMSEE], 0);
  EXPECT_EQ(get_numsr(), 0);  // the subregion lost its only superelement
  int next;
  nxt_sekey(next);
  EXPECT_EQ(next, s.se);
}

// Subregion 1 of superelements; winding 1 of subregions.
int new_sr(int wb = 0) {
  // A winding key other than 0 is recorded on both sides, in the subregion's wbkey and in the
  // winding's list, so that winding must already exist.
  int k;
  nxt_srkey(k);
  SrFields f;
  f.wbkey = wb;
  writ_sr(k, f);
  if (wb != 0) add_sr_to_wb(wb, k);
  return k;
}

int new_wb() {
  int k;
  nxt_wbkey(k);
  writ_wb(k, WbFields{});
  return k;
}

int new_se_in(int sr) {
  int se;
  nxt_sekey(se);
  SeFields f;
  f.srkey = sr;
  // Any value but 0 would do here; the clearing test relies on it to see cond_typ go back to 0.
  f.cond_typ = 2;
  writ_se(se, f);
  add_se_to_sr(sr, se);
  return se;
}

TEST(SubregionList, EndsWithTheNegatedSubregionKey) {
  int sr = new_sr();
  new_se_in(sr);
  int se2 = new_se_in(sr);
  auto list = cells(db().sr_se_pool, db().sr_table.sepntr[static_cast<std::size_t>(sr)]);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1], std::make_pair(se2, -sr));
  Keys got;
  int key = sr;
  EXPECT_EQ(get_sr_se(2, key, got), 2);
}

// The deletion climbs upwards: the last superelement leaves, the empty subregion goes, and with it
// the winding that held only this subregion. The key argument comes back as 0 to tell the caller
// that the subregion no longer exists, which is why a copy of sr is passed.
TEST(SubregionList, RemovingTheLastSuperelementDeletesTheSubregionAndItsWinding) {
  int wb = new_wb();
  int sr = new_sr(wb);
  int se = new_se_in(sr);
  int key = sr;
  del_se_to_sr(se, key);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(get_numsr(), 0);
  EXPECT_EQ(get_numwb(), 0);
  EXPECT_EQ(db().db_counters[NUMSRE], 0);
  EXPECT_EQ(db().db_counters[NUMWBS], 0);
}

TEST(SubregionList, RemovingOneOfSeveralKeepsTheSubregion) {
  int wb = new_wb();
  int sr = new_sr(wb);
  int se1 = new_se_in(sr);
  int se2 = new_se_in(sr);
  int key = sr;
  del_se_to_sr(se1, key);
  EXPECT_EQ(key, sr);
  Keys got;
  get_sr_se(2, key, got);
  EXPECT_EQ(got, Keys{se2});
  key = sr;
  del_se_to_sr(se1, key);  // not in the list: nothing happens
  EXPECT_EQ(key, sr);
  EXPECT_EQ(get_numwb(), 1);
}

// Clearing empties the list and resets srkey and cond_typ of its superelements, but keeps the
// subregion record, whereas removing the last superelement through del_se_to_sr deletes it.
TEST(SubregionList, ClearingDetachesEverySuperelement) {
  int sr = new_sr();
  int se1 = new_se_in(sr), se2 = new_se_in(sr);
  clear_sr_se(sr);
  for (int se : {se1, se2}) {
    EXPECT_EQ(db().se_table.srkey[static_cast<std::size_t>(se)], 0);
    EXPECT_EQ(db().se_table.cond_typ[static_cast<std::size_t>(se)], 0);
  }
  EXPECT_EQ(db().db_counters[NUMSRE], 0);
  EXPECT_EQ(get_numsr(), 1);
}

TEST(SubregionList, MoveTakesTheSuperelementFromOneSubregionToAnother) {
  int a = new_sr(), b = new_sr();
  // A second superelement stays behind so that the move does not empty subregion a, whose list is
  // read afterwards.
  int keep = new_se_in(a);
  int se = new_se_in(a);
  move_se_to_sr(a, b, se);
  Keys got;
  int key = a;
  get_sr_se(2, key, got);
  EXPECT_EQ(got, Keys{keep});
  key = b;
  get_sr_se(2, key, got);
  EXPECT_EQ(got, Keys{se});
}

TEST(SubregionList, DeletedSubregionKeysComeBackLowestFirst) {
  for (int i = 0; i < 5; ++i) new_sr();
  del_sr(4);
  del_sr(2);
  // Keys 1 to 5 were in use, so the freed key 2 is taken before a new key 6.
  EXPECT_EQ(new_sr(), 2);
}

// Here the deletion runs downwards: the subregions go with the winding, while the superelements
// survive with srkey 0.
TEST(WindingList, DeletingAWindingDeletesItsSubregionsAndDetachesTheirSuperelements) {
  int wb = new_wb();
  int sr1 = new_sr(wb), sr2 = new_sr(wb);
  int se1 = new_se_in(sr1), se2 = new_se_in(sr2);
  auto list = cells(db().wb_sr_pool, db().wb_table.srpntr[static_cast<std::size_t>(wb)]);
  EXPECT_EQ(list.back(), std::make_pair(sr2, -wb));
  del_wb(wb);
  EXPECT_EQ(get_numwb(), 0);
  EXPECT_EQ(get_numsr(), 0);
  EXPECT_EQ(db().db_counters[NUMWBS], 0);
  EXPECT_EQ(db().db_counters[NUMSRE], 0);
  EXPECT_EQ(db().se_table.srkey[static_cast<std::size_t>(se1)], 0);
  EXPECT_EQ(db().se_table.srkey[static_cast<std::size_t>(se2)], 0);
  EXPECT_EQ(new_wb(), 1);
  EXPECT_EQ(nxt_wbsrptr(), 1);  // every cell was given back
}

TEST(WindingList, RemovingTheLastSubregionDeletesTheWinding) {
  int wb = new_wb();
  int sr = new_sr(wb);
  int key = wb;
  del_sr_to_wb(sr, key);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(get_numwb(), 0);
}

TEST(WindingList, FreedCellsAreReusedLowestFirst) {
  int wb = new_wb();
  int sr1 = new_sr(wb), sr2 = new_sr(wb);
  // The third subregion keeps the winding alive through both removals; without it the second one
  // would empty the list and delete the winding. The cells freed are 2 and then 1.
  new_sr(wb);
  int key = wb;
  del_sr_to_wb(sr2, key);
  del_sr_to_wb(sr1, key);
  EXPECT_EQ(nxt_wbsrptr(), 1);
}

TEST(CurveFileList, KeepsTheOrderOfAttachmentNotKeyOrder) {
  for (int i = 1; i <= 3; ++i) writ_mc(i, "C.MC", "C", "");
  add_mc_to_cf(3);
  add_mc_to_cf(1);
  add_mc_to_cf(2);
  Keys got;
  EXPECT_EQ(get_mc_keys(got), 3);
  EXPECT_EQ(got, (Keys{3, 1, 2}));
  auto list = cells(db().cf_mc_pool, db().cf_table.head[1]);
  // The end mark is the negated key of a curve, the one appended last, and not of the curve file
  // that owns the list.
  EXPECT_EQ(list.back().second, -2);
}

TEST(CurveFileList, RemovingTheLastCurveHandsTheEndMarkToItsPredecessor) {
  for (int i = 1; i <= 2; ++i) {
    writ_mc(i, "C.MC", "C", "");
    add_mc_to_cf(i);
  }
  del_mc_to_cf(2);
  Keys got;
  get_mc_keys(got);
  EXPECT_EQ(got, Keys{1});
  auto list = cells(db().cf_mc_pool, db().cf_table.head[1]);
  EXPECT_EQ(list.back().second, -2);  // the end mark of the curve appended last stays
}

// The loss data lies in arrays outside the tables, indexed by curve key, so del_mc must clear
// entry 1 there too; otherwise a new curve given the same key would inherit the old values.
TEST(CurveFileList, RemovingTheOnlyCurveLeavesAnEmptyListAndClearsItsLossData) {
  writ_mc(1, "C.MC", "C", "");
  add_mc_to_cf(1);
  mc_key_curves().mck_ch[1] = 2.5f;
  mc_key_curves().mck_base_freq[1] = 50.0f;
  del_mc(1);
  Keys got;
  EXPECT_EQ(get_mc_keys(got), 0);
  EXPECT_EQ(db().cf_table.head[1], 0);
  EXPECT_EQ(mc_key_curves().mck_ch[1], 0.0f);
  EXPECT_EQ(mc_key_curves().mck_base_freq[1], 0.0f);
  EXPECT_EQ(get_nummc(), 0);
}

// A missing curve is only reported on standard output here and the call returns, while the
// superelement list stops in the same case. Hence the captured output instead of stop_text.
TEST(CurveFileList, RemovingACurveNotInTheListReportsAndChangesNothing) {
  writ_mc(1, "C.MC", "C", "");
  add_mc_to_cf(1);
  testing::internal::CaptureStdout();
  del_mc_to_cf(2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " F-ERROR in subroutine DEL_MC_TO_CF, record not found\n");
  Keys got;
  EXPECT_EQ(get_mc_keys(got), 1);
  EXPECT_EQ(db().cf_mc_count, 1);
}

// A list whose last cell links back to its first, as a damaged file could leave it: every walk
// of it stops with the integrity error of its routine instead of running on for ever.
TEST(DamagedList, ALinkBackIntoTheListStopsEveryWalker) {
  ModelDb& d = db();
  int se = add_se();
  add_el_to_se(se, 40);
  add_el_to_se(se, 41);
  writ_se_ndchn(se, std::vector<std::int32_t>{5, -9});
  int node = add_node(0, 0);
  add_el_to_nd(node, 11);
  add_el_to_nd(node, 12);
  int sr = 0;
  nxt_srkey(sr);
  writ_sr(sr, SrFields{});
  add_se_to_sr(sr, se);
  int wb = 0;
  nxt_wbkey(wb);
  writ_wb(wb, WbFields{});
  add_sr_to_wb(wb, sr);
  writ_mc(1, "C.MC", "C", "");
  add_mc_to_cf(1);
  // The last cell of each list links to the first.
  auto close_up = [](auto& pool, int head) {
    using Word = typename std::decay_t<decltype(pool.link)>::value_type;
    // Finds the last cell by its zero or negative link, then overwrites that end mark with the
    // head. A list of one cell ends up linked to itself. It may run only once on a list, since a
    // closed ring has no end to find.
    int last = head;
    while (pool.link[static_cast<std::size_t>(last)] > 0)
      last = pool.link[static_cast<std::size_t>(last)];
    pool.link[static_cast<std::size_t>(last)] = static_cast<Word>(head);
  };
  close_up(d.se_el_pool, d.se_table.elpntr[static_cast<std::size_t>(se)]);
  close_up(d.se_nc_pool, d.se_table.ncpntr[static_cast<std::size_t>(se)]);
  close_up(d.nd_el_pool, d.nod_table.el_pntr[static_cast<std::size_t>(node)]);
  close_up(d.sr_se_pool, d.sr_table.sepntr[static_cast<std::size_t>(sr)]);
  close_up(d.wb_sr_pool, d.wb_table.srpntr[static_cast<std::size_t>(wb)]);
  close_up(d.cf_mc_pool, d.cf_table.head[1]);

  Keys keys;
  // The routine name is the tail of the stop message expected from the call.
  struct Walk {
    const char* routine;
    std::function<void()> walk;
  };
  // The keys looked for or added, such as 42, 99, 7 and 13, are absent from the lists, so no
  // search can end early on a match and it has to go round the ring. Routines that take the key by
  // reference get a local copy k, so that se, sr and wb stay valid for the rows after them.
  const Walk walks[] = {
      {"GET_SE_ELE", [&] { int k = se; get_se_ele(kByKey, k, keys); }},
      {"ADD_EL_TO_SE", [&] { add_el_to_se(se, 42); }},
      {"DEL_EL_TO_SE", [&] { del_el_to_se(99, se); }},
      {"READ_SE_NDCHN", [&] { int k = se; read_se_ndchn(kByKey, k, keys); }},
      {"GET_NDCHN_SE_LIST", [&] { get_ndchn_se_list(7, keys); }},
      {"ADD_EL_TO_ND", [&] { add_el_to_nd(node, 13); }},
      {"DEL_ELE_FROM_NOD", [&] { del_ele_from_nod(node, 99); }},
      {"GET_SR_SE", [&] { int k = sr; get_sr_se(kByKey, k, keys); }},
      {"ADD_SE_TO_SR", [&] { add_se_to_sr(sr, se + 1); }},
      {"DEL_SE_TO_SR", [&] { int k = sr; del_se_to_sr(se + 1, k); }},
      {"GET_WB_SR_LIST", [&] { get_wb_sr_list(wb, keys); }},
      {"ADD_SR_TO_WB", [&] { add_sr_to_wb(wb, sr + 1); }},
      {"DEL_SR_TO_WB", [&] { int k = wb; del_sr_to_wb(sr + 1, k); }},
      {"GET_MC_KEYS", [&] { get_mc_keys(keys); }},
      {"ADD_MC_TO_CF", [&] { add_mc_to_cf(2); }},
      {"DEL_MC_TO_CF", [&] { del_mc_to_cf(2); }},
  };
  // The calls share one damaged database and run in order. A mismatch is reported with its routine
  // name and the loop goes on to the next row.
  for (const Walk& w : walks)
    EXPECT_EQ(stop_text(w.walk), std::string(" Data structure error: subroutine ") + w.routine)
        << w.routine;
}

}  // namespace
}  // namespace quelm::model
