// Behaviour of the single tables: signed keys, coordinate conversion, cursor misses, reads of
// free keys, keys from outside the table, and the deletions with side effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "base/control_state.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_curves.h"
#include "model/db/db_groups.h"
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
using test::stop_text;
using Keys = std::vector<std::int32_t>;

// ---- Points and lines -----------------------------------------------------------------------

TEST(Points, AccessTwoReadsThePointOfTheAbsoluteKey) {
  for (int i = 1; i <= 7; ++i) writ_pnt(i, 0.1f * static_cast<float>(i), 1.0f);
  float x = 0, y = 0;
  // The key is passed by reference and comes back as 7, without its sign; the cursor moves to that
  // point too.
  int key = -7;
  EXPECT_TRUE(read_pnt(2, key, x, y));
  EXPECT_EQ(key, 7);
  EXPECT_FLOAT_EQ(x, 0.7f);
  EXPECT_EQ(db().pnt_table.cursor, 7);
}

// A failed point read prints a message and returns false instead of stopping. The -1 values show
// that the coordinates 3 and 4 of the deleted point do not leak out.
TEST(Points, ReadOfAFreeKeyIsReportedAndServesNoStaleValues) {
  writ_pnt(1, 1.0f, 2.0f);
  writ_pnt(2, 3.0f, 4.0f);
  del_pnt(2);
  float x = -1, y = -1;
  int key = 2;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(read_pnt(2, key, x, y));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " Data structure error: subroutine READ_PNT\n");
  EXPECT_EQ(x, -1.0f);
  EXPECT_EQ(y, -1.0f);
  key = 40000;  // outside the table: the same answer, nothing indexed
  testing::internal::CaptureStdout();
  EXPECT_FALSE(read_pnt(2, key, x, y));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " Data structure error: subroutine READ_PNT\n");
}

// Access 0 asks for the first record, 1 for the next and 2 for a given key; the message repeats
// the code. del_pnt finds its point by key, hence Access = 2. A key beyond the table stops with
// another text and no access code.
TEST(Points, CursorMissStopsWithTheAccessCode) {
  EXPECT_EQ(stop_text([] {
              int k = 0;
              set_pptr(0, k);
            }),
            " F-ERROR in subroutine SET_PPTR, record not found\n Access =    0");
  writ_pnt(1, 0, 0);
  EXPECT_EQ(stop_text([] {
              int k = 1;
              set_pptr(1, k);
            }),
            " F-ERROR in subroutine SET_PPTR, record not found\n Access =    1");
  EXPECT_EQ(stop_text([] { del_pnt(3); }),
            " F-ERROR in subroutine SET_PPTR, record not found\n Access =    2");
  EXPECT_EQ(stop_text([] { del_pnt(99999); }), " F-ERROR in subroutine SET_PPTR, illegal key ");
}

// A negative start and end mark an arc. read_lin drops the signs for callers that need plain point
// keys, and read_lin_sign keeps them for those that must tell an arc from a straight line.
TEST(Lines, ArcLinesReadWithAndWithoutTheirSigns) {
  writ_lin(1, -3, -8);
  int key = 1, a = 0, b = 0;
  EXPECT_TRUE(read_lin(2, key, a, b));
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 8);
  EXPECT_TRUE(read_lin_sign(2, key, a, b));
  EXPECT_EQ(a, -3);
  EXPECT_EQ(b, -8);
}

TEST(Lines, MissWithNoGeometryLeftStartsPointAndLineKeysAgain) {
  for (int i = 1; i <= 3; ++i) writ_pnt(i, 0, 0);
  writ_lin(1, 1, 2);
  writ_lin(2, 2, 3);
  for (int i = 1; i <= 3; ++i) del_pnt(i);
  del_lin(1);
  del_lin(2);
  del_lin(1);  // no line left: the geometry keys start again
  // Deleting a missing line does not stop, unlike a missing point. With neither points nor lines
  // left, the miss sets both marks back to 0, so the next keys start at 1.
  EXPECT_EQ(db().pnt_table.hwm, 0);
  EXPECT_EQ(db().lin_table.hwm, 0);
  int k;
  nxt_ptkey(k);
  EXPECT_EQ(k, 1);
  nxt_lnkey(k);
  EXPECT_EQ(k, 1);
}

// Asking for the first line of an empty geometry neither stops nor writes the key, so a caller
// can't tell the miss from its key argument; the cursor at 0 shows it.
TEST(Lines, WalkOfAnEmptyGeometryLeavesTheKeyArgument) {
  int key = 42;
  set_lptr(0, key);
  EXPECT_EQ(key, 42);
  EXPECT_EQ(db().lin_table.cursor, 0);
}

// The counterpart of the restart on an empty geometry: with points and lines still there, the same
// miss must not touch counts or marks, or the next keys, 4 and 3, would fall on records in use. A
// key outside the table still stops.
TEST(Lines, MissWhileLinesAndPointsRemainKeepsTheirBookkeeping) {
  for (int i = 1; i <= 2; ++i) writ_pnt(i, 0, 0);
  for (int i = 1; i <= 3; ++i) writ_lin(i, 1, 2);
  del_lin(5);
  EXPECT_EQ(get_numln(), 3);
  EXPECT_EQ(get_numpt(), 2);
  int k;
  nxt_lnkey(k);
  EXPECT_EQ(k, 4);
  nxt_ptkey(k);
  EXPECT_EQ(k, 3);
  EXPECT_EQ(stop_text([] { del_lin(30000); }), " F-ERROR in subroutine SET_LPTR, illegal key ");
  EXPECT_EQ(get_numln(), 3);
}

TEST(Lines, RewriteOfTheLineReadLast) {
  writ_lin(1, 1, 2);
  writ_lin(2, 3, 4);
  int key = 1, a, b;
  read_lin(2, key, a, b);
  rewr_lin(1, 5, 6);
  read_lin(2, key, a, b);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 6);
  key = 2;
  read_lin(2, key, a, b);
  EXPECT_EQ(stop_text([] { rewr_lin(1, 7, 8); }),
            " F-ERROR in subroutine REWR_LIN; missing READ_LIN");
}

// The first argument chooses the table, 1 for points and 0 for nodes. Deleted point 2 is skipped,
// and the second call replaces the list instead of adding to it.
TEST(PointAndNodeKeys, AreListedAscendingWithTheirCount) {
  for (int i = 1; i <= 4; ++i) writ_pnt(i, 0, 0);
  del_pnt(2);
  add_node(0, 0);
  add_node(1, 1);
  Keys keys;
  EXPECT_EQ(get_pnt_nod_keys(1, keys), 3);
  EXPECT_EQ(keys, (Keys{1, 3, 4}));
  EXPECT_EQ(get_pnt_nod_keys(0, keys), 2);
  EXPECT_EQ(keys, (Keys{1, 2}));
}

// ---- Nodes ----------------------------------------------------------------------------------

TEST(Nodes, PolarCoordinateFlagConvertsOnWriteAndRead) {
  // The second argument is the coordinate flag; with 2 the pair is radius and angle, stored as x
  // and y. Radius 0.05 at a quarter turn gives x = 0, y = 0.05. The x check needs a tolerance
  // because the cosine of the rounded angle is not exactly 0.
  writ_nod(1, 2, 0, 0, 0, 0.05f, kPi / 2, 0.0f, 0.0f);
  EXPECT_NEAR(db().nod_table.x[1], 0.0f, 1e-8f);
  EXPECT_FLOAT_EQ(db().nod_table.y[1], 0.05f);
  int key = 1, bc, per, sv;
  float c1, c2, vr, vi;
  ASSERT_TRUE(read_nod(2, key, 2, bc, per, sv, c1, c2, vr, vi));
  EXPECT_FLOAT_EQ(c1, 0.05f);
  EXPECT_FLOAT_EQ(c2, kPi / 2);
  read_nod(2, key, 0, bc, per, sv, c1, c2, vr, vi);
  EXPECT_FLOAT_EQ(c2, 0.05f);
}

// The raw reader takes no coordinate flag and hands the record back as stored, the sign of the
// periodic partner -7 included. 0.25 and -0.5 are exact in binary, so they can be compared without
// a tolerance.
TEST(Nodes, FieldValuesAreWrittenAndReadBack) {
  writ_nod(1, 0, 3, -7, 12, 1.0f, 2.0f, 0.25f, -0.5f);
  int key = 1, bc, per, sv;
  float x, y, vr, vi;
  ASSERT_TRUE(read_nod_raw(2, key, bc, per, sv, x, y, vr, vi));
  EXPECT_EQ(bc, 3);
  EXPECT_EQ(per, -7);
  EXPECT_EQ(sv, 12);
  EXPECT_EQ(vr, 0.25f);
  EXPECT_EQ(vi, -0.5f);
}

// Unlike points, nodes miss silently: false, no message, and the output arguments keep their -9.
TEST(Nodes, ReadOfAFreeOrOutsideKeyReturnsNothingSilently) {
  add_node(1.0f, 2.0f);
  int bc = -9, per = -9, sv = -9;
  float x = -9, y = -9, vr = -9, vi = -9;
  testing::internal::CaptureStdout();
  for (int key : {2, 0, -3, kMaxNodes + 1}) {
    // The readers take the key by reference, so they get a copy of the loop value.
    int k = key;
    EXPECT_FALSE(read_nod(2, k, 0, bc, per, sv, x, y, vr, vi));
    EXPECT_FALSE(read_nod_raw(2, k, bc, per, sv, x, y, vr, vi));
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(x, -9.0f);
  EXPECT_EQ(bc, -9);
}

TEST(Nodes, CursorMissAndOutsideKeysStop) {
  EXPECT_EQ(stop_text([] {
              int k = 0;
              set_nptr(0, k);
            }),
            " F-ERROR in subroutine SET_NPTR, record not found\n Access =    0");
  add_node(0, 0);
  EXPECT_EQ(stop_text([] {
              int k = 2;
              set_nptr(2, k);
            }),
            " F-ERROR in subroutine SET_NPTR, record not found\n Access =    2");
  EXPECT_EQ(stop_text([] {
              int k = kMaxNodes + 1;
              set_nptr(2, k);
            }),
            " F-ERROR in subroutine SET_NPTR, illegal key ");
  // A negative key is not turned into its absolute value here; it counts as outside the table.
  EXPECT_EQ(stop_text([] { add_el_to_nd(-4, 1); }),
            " F-ERROR in subroutine SET_NPTR, illegal key ");
}

// Node a is the end of a chain, so deleting it removes the element at it but not the node: four
// nodes stay, and the element b, d, c survives. Node d lies on no chain and goes together with
// that element.
TEST(Nodes, DeletingAChainEndNodeDeletesItsElementsButKeepsTheNode) {
  int se = add_se();
  int a = add_node(0, 0), b = add_node(1, 0), c = add_node(0, 1), d = add_node(1, 1);
  add_chain(a, b);
  add_element(1, se, {a, b, c});
  int keep = add_element(1, se, {b, d, c});
  del_nod(a);
  EXPECT_EQ(get_numel(), 1);
  EXPECT_EQ(get_numnd(), 4);
  int k = keep;
  EXPECT_TRUE(check_ele_key(k));
  del_nod(d);  // not on a chain: goes with its element
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(get_numnd(), 3);
}

TEST(Nodes, DeletingANodeClearsItsPeriodicPartner) {
  for (int i = 1; i <= 12; ++i) add_node(static_cast<float>(i), 0);
  int key = 12, bc, per, sv;
  float x, y, vr, vi;
  read_nod(2, key, 0, bc, per, sv, x, y, vr, vi);
  // Nodes 12 and 3 name each other as periodic partners, the second with a negative sign, so the
  // deletion has to follow the link by absolute value. The read before each rewrite supplies the
  // coordinates and field values that are passed back unchanged.
  rewr_nod(12, 0, 8, 3, 0, x, y, vr, vi);
  key = 3;
  read_nod(2, key, 0, bc, per, sv, x, y, vr, vi);
  rewr_nod(3, 0, 8, -12, 0, x, y, vr, vi);
  del_nod(3);
  key = 12;
  read_nod(2, key, 0, bc, per, sv, x, y, vr, vi);
  // Both the partner key and the boundary condition go back to 0; otherwise node 12 would point to
  // a free key that a later node could take.
  EXPECT_EQ(per, 0);
  EXPECT_EQ(bc, 0);
}

TEST(Nodes, TestWriterReportsANonPositiveKeyAndWritesItsAbsoluteValue) {
  for (int i = 1; i <= 4; ++i) add_node(0, 0);
  testing::internal::CaptureStdout();
  writ_nod_test(-5, 0.5f, 0.25f);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " Achtung !!!!!! negativer Knoten          -5\n");
  float x, y;
  ASSERT_TRUE(node_xy(5, x, y));
  EXPECT_EQ(x, 0.5f);
  EXPECT_EQ(y, 0.25f);
}

// ---- Node chains ----------------------------------------------------------------------------

TEST(NodeChains, ArcSegmentReadsWithAndWithoutSigns) {
  // Negative end nodes mark an arc, as with lines. The third node is 0 here, which stands for no
  // middle node.
  int k = add_chain(-4, -9, 0);
  int s, e, m;
  read_ndchn(2, k, s, e, m);
  EXPECT_EQ(s, 4);
  EXPECT_EQ(e, 9);
  read_ndchn_sign(2, k, s, e, m);
  EXPECT_EQ(s, -4);
  EXPECT_EQ(e, -9);
  EXPECT_EQ(m, 0);
}

// The checked read returns 1 for a miss and 0 for success, and treats a free key and one beyond
// the table alike. The -1 in s shows that a miss writes nothing. The plain readers stop instead,
// with different texts for a free key and for key 0.
TEST(NodeChains, CheckedReadReportsAFreeKeyWhereThePlainReadStops) {
  add_chain(1, 2, 3);
  int k = 2, s = -1, e = -1, m = -1;
  EXPECT_EQ(read_ndchn_chk(2, k, s, e, m), 1);
  EXPECT_EQ(s, -1);
  k = kMaxNodeChains + 5;
  EXPECT_EQ(read_ndchn_chk(2, k, s, e, m), 1);
  k = 1;
  EXPECT_EQ(read_ndchn_chk(2, k, s, e, m), 0);
  EXPECT_EQ(m, 3);
  EXPECT_EQ(stop_text([] {
              int c = 2, a, b, d;
              read_ndchn(2, c, a, b, d);
            }),
            " Data structure error: subroutine READ_NDCHN");
  EXPECT_EQ(stop_text([] {
              int c = 0, a, b, d;
              read_ndchn_sign(2, c, a, b, d);
            }),
            " F-ERROR in subroutine READ_NDCHN, illegal key ");
}

// ---- Elements -------------------------------------------------------------------------------

TEST(Elements, CursorNeverStopsAndGivesMinusOneBeyondTheLast) {
  // Walking two elements gives 1, 2 and then -1, which serves as the end of a loop; the cursor
  // stays on element 2. By key, 0 comes back as 0, while a free key and one beyond the table both
  // give -1. None of these print anything.
  int key = 0;
  set_eleptr(0, key);
  EXPECT_EQ(key, -1);
  writ_ele(1, 1, 0, 1, 1, 0, 0);
  writ_ele(2, 1, 0, 1, 1, 0, 0);
  testing::internal::CaptureStdout();
  key = 0;
  set_eleptr(0, key);
  EXPECT_EQ(key, 1);
  set_eleptr(1, key);
  EXPECT_EQ(key, 2);
  set_eleptr(1, key);
  EXPECT_EQ(key, -1);
  EXPECT_EQ(db().ele_table.cursor, 2);
  key = 0;
  set_eleptr(2, key);
  EXPECT_EQ(key, 0);
  key = 3;
  set_eleptr(2, key);
  EXPECT_EQ(key, -1);
  key = kMaxElements + 1;
  set_eleptr(2, key);
  EXPECT_EQ(key, -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(Elements, SuperelementLinkReadsAbsoluteOrSigned) {
  // The sign of the superelement key marks the infinite layer: read_ele drops it for lookups,
  // read_ele_sign keeps it.
  writ_ele(1, 1, -12, 1, 1, 0, 0);
  int key = 1, type, se;
  float a, b, c, d;
  read_ele(2, key, type, se, a, b, c, d);
  EXPECT_EQ(se, 12);
  read_ele_sign(2, key, type, se, a, b, c, d);
  EXPECT_EQ(se, -12);
}

TEST(Elements, ReadOfAFreeKeyStopsAndAMissLeavesTheFields) {
  EXPECT_EQ(stop_text([] {
              int k = 1, t, s;
              float a, b, c, d;
              read_ele(2, k, t, s, a, b, c, d);
            }),
            " Data structure error: subroutine READ_ELE");
  EXPECT_EQ(stop_text([] {
              int k = kMaxElements + 1, t, s;
              float a, b, c, d;
              read_ele(2, k, t, s, a, b, c, d);
            }),
            " F-ERROR in subroutine READ_ELE, illegal key ");
  // Asking for the first element of an empty table is a miss and not an error: the key becomes -1,
  // type and values keep their 7, but the superelement key is set to 0.
  int k = 0, type = 7, se = 7;
  float a = 7, b, c, d;
  read_ele(0, k, type, se, a, b, c, d);
  EXPECT_EQ(k, -1);
  EXPECT_EQ(type, 7);
  EXPECT_EQ(se, 0);
  EXPECT_EQ(a, 7.0f);
  k = 0;
  read_ele_sign(2, k, type, se, a, b, c, d);
  EXPECT_EQ(k, 0);
}

// The key check writes 0 into the key of an element that is gone, so a caller must keep its own
// copy if it still needs the number.
TEST(Elements, KeyCheckOfADeletedElementGivesNotFoundAndKeyZero) {
  writ_ele(1, 1, 0, 1, 1, 0, 0);
  writ_ele(2, 1, 0, 1, 1, 0, 0);
  del_ele(1);
  int key = 1;
  EXPECT_FALSE(check_ele_key(key));
  EXPECT_EQ(key, 0);
  key = 2;
  EXPECT_TRUE(check_ele_key(key));
  EXPECT_EQ(key, 2);
}

// Angles 6.2 and 0.1 lie on either side of the full turn, 6.283. Taken as they are they differ by
// 6.1; on one branch 6.2 corresponds to about -0.083, so the spread is about 0.183 and stays under
// 0.2.
TEST(Elements, NodeCoordinatesInThePolarSystemComeOnOneBranch) {
  control().coord_system = kCoordPolar;
  int se = add_se();
  float x, y;
  pol_to_cart(1.0f, 6.2f, x, y);
  int a = add_node(x, y);
  pol_to_cart(1.0f, 0.1f, x, y);
  int b = add_node(x, y);
  pol_to_cart(1.2f, 0.0f, x, y);
  int c = add_node(x, y);
  int e = add_element(1, se, {a, b, c});
  EleCoords r{}, phi{};
  ASSERT_EQ(read_ele_nd_xy(2, e, r, phi), 3);
  EXPECT_NEAR(r[0], 1.0f, 1e-6f);
  float lo = std::min({phi[0], phi[1], phi[2]}), hi = std::max({phi[0], phi[1], phi[2]});
  EXPECT_LT(hi - lo, 0.2f);
  EleCoords vr{}, vi{};
  EXPECT_EQ(read_ele_nd_vp(2, e, r, phi, vr, vi), 3);
}

TEST(Elements, NodeListWriterRefusesAMissingElement) {
  Keys nodes{1, 2, 3};
  EXPECT_EQ(stop_text([&] { writ_ele_nd(4, nodes); }),
            " F-ERROR in subroutine WRIT_ELE_ND, record not found");
  // The refusal comes before anything is recorded, so the counter is still 0.
  EXPECT_EQ(db().db_counters[NUMEN], 0);
}

// ---- Superelements --------------------------------------------------------------------------

TEST(Superelements, CursorMissReportsKeyZeroAndKeepsTheCursorWithoutStopping) {
  // A superelement miss prints a message and goes on. The colour 9 is put into the local fields
  // after the read of record 1 to show that the failed read does not fill them again from the
  // record under the cursor, which stays at 1.
  add_se(5);
  int key = 1;
  SeFields f;
  read_se(2, key, f);
  f.col = 9;
  testing::internal::CaptureStdout();
  key = 3;
  read_se(2, key, f);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " F-ERROR in subroutine SET_SEPTR, record not found\n Access =    2\n");
  EXPECT_EQ(key, 0);
  EXPECT_EQ(f.col, 9);  // no data of another record
  EXPECT_EQ(db().se_table.cursor, 1);
}

// The two cursors answer an empty table differently: superelements print a message and give 0,
// subregions give -1 silently. A loop over either has to test for its own end value.
TEST(Superelements, EmptyTableWalkedFromTheFirstGivesKeyZero) {
  testing::internal::CaptureStdout();
  int key = 0;
  set_septr(0, key);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " F-ERROR in subroutine SET_SEPTR, record not found\n Access =    0\n");
  EXPECT_EQ(key, 0);
  key = 0;
  set_sbrptr(0, key);
  EXPECT_EQ(key, -1);
}

// Colour and relative length are stored once for both sets, so the 0.9 written through the
// mechanical set appears in the electromagnetic one. The last part reads another superelement,
// after which a rewrite of the first stops, with the text of REWR_SE.
TEST(Superelements, ElectromagneticAndMechanicalSetsShareColourAndLength) {
  int se = add_se(3);
  int key = se;
  SeMechFields m;
  read_se_me(2, key, m);
  m.rlength = 0.9f;
  m.e_modul = 2.1e11f;
  m.fill_factor = 0.5f;
  rewr_se_me(se, m);
  SeFields f;
  read_se(2, key, f);
  EXPECT_EQ(f.col, 3);
  EXPECT_EQ(f.rlength, 0.9f);
  read_se_me(2, key, m);
  EXPECT_EQ(m.e_modul, 2.1e11f);
  EXPECT_EQ(m.fill_factor, 0.5f);
  int other = add_se();
  key = other;
  read_se(2, key, f);
  EXPECT_EQ(stop_text([&] { rewr_se_me(se, m); }),
            " F-ERROR in subroutine REWR_SE, missing READ_SE");
}

// ---- Subregions, windings, groups, curves ---------------------------------------------------

TEST(Subregions, CursorGivesMinusOneForAFreeKeyAndKeepsZero) {
  // Key 0 means no subregion and comes back as 0, whereas a key that is not in use gives -1; the
  // caller can tell an absent link from a broken one.
  writ_sr(1, SrFields{});
  int key = 2;
  set_sbrptr(2, key);
  EXPECT_EQ(key, -1);
  key = 0;
  set_sbrptr(2, key);
  EXPECT_EQ(key, 0);
  key = 5000;
  set_sbrptr(2, key);
  EXPECT_EQ(key, -1);
}

// Names are kept to four characters, so STATOR comes back as STAT. On a miss read_sr sets the key
// to 0, where set_sbrptr gives -1 for a free key, and leaves the fields alone, as the type -1
// shows.
TEST(Subregions, ReadWithKeyZeroOrAFreeKeyDeliversNothing) {
  SrFields w;
  w.name = "STATOR";
  w.type = 4;
  writ_sr(1, w);
  SrFields f;
  int key = 1;
  read_sr(2, key, f);
  EXPECT_EQ(f.name, "STAT");
  f.type = -1;
  key = 0;
  read_sr(2, key, f);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(f.type, -1);
  key = 2;
  read_sr(2, key, f);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(f.type, -1);
}

// Windings stop on a miss, both through the cursor and through read_wb, unlike superelements and
// subregions. Code that is unsure of a winding key has to check it before the read.
TEST(Windings, CursorMissStopsWithTheAccessCode) {
  EXPECT_EQ(stop_text([] {
              int k = 3;
              set_wbptr(2, k);
            }),
            " F-ERROR in subroutine SET_WBPTR, record not found\n Access =    2");
  EXPECT_EQ(stop_text([] {
              int k = 0;
              WbFields f;
              read_wb(0, k, f);
            }),
            " F-ERROR in subroutine SET_WBPTR, record not found\n Access =    0");
}

TEST(Groups, CursorPastTheLastGroupStopsWithAccessOne) {
  writ_grp(1, 7, "PHASEA", 1);
  int key = 1, number, type;
  std::string name;
  read_grp(2, key, number, name, type);
  EXPECT_EQ(number, 7);
  // Group names are cut to four characters too.
  EXPECT_EQ(name, "PHAS");
  EXPECT_EQ(type, 1);
  EXPECT_EQ(stop_text([] {
              int k = 1;
              set_grpptr(1, k);
            }),
            " F-ERROR in subroutine SET_GRPPTR, record not found\n Access =    1");
}

// Deleting a group clears the link in the windings that belong to it. This matters because the
// freed key 3 is handed out again next, and the winding would otherwise fall into the new group.
TEST(Groups, DeletedGroupKeyComesBackAndWindingsLoseIt) {
  for (int i = 1; i <= 4; ++i) writ_grp(i, i, "G", 0);
  writ_wb(1, WbFields{});
  set_wb_group(1, 3);
  EXPECT_EQ(get_wb_group(1), 3);
  del_grp(3);
  EXPECT_EQ(get_wb_group(1), 0);
  int k;
  nxt_grpkey(k);
  EXPECT_EQ(k, 3);
  EXPECT_EQ(get_grp_count(), 3);
}

// The group is set by a call of its own and not through the fields given to writ_wb, so a link
// left from the deleted winding would pass to the new one unless it is cleared on the way.
TEST(Groups, NewWindingOnAReusedKeyBelongsToNoGroup) {
  writ_grp(1, 1, "G", 0);
  writ_wb(1, WbFields{});
  set_wb_group(1, 1);
  del_wb(1);
  writ_wb(1, WbFields{});
  EXPECT_EQ(get_wb_group(1), 0);
}

// Texts of different lengths and an empty one come back exactly as given, so callers can compare
// them or use the path directly.
TEST(Curves, TextsComeBackWithoutTheirPadding) {
  writ_mc(1, "curves/M270-35A.MC", "M270-35A", "");
  int key = 1;
  std::string a, b, c;
  read_mc(2, key, a, b, c);
  EXPECT_EQ(a, "curves/M270-35A.MC");
  EXPECT_EQ(b, "M270-35A");
  EXPECT_EQ(c, "");
  EXPECT_EQ(stop_text([] {
              int k = 2;
              std::string x, y, z;
              read_mc(2, k, x, y, z);
            }),
            " F-ERROR in subroutine SET_MCPTR, record not found\n Access =    2");
}

}  // namespace
}  // namespace quelm::model

namespace quelm::model {
namespace {

TEST(Lines, ReadOfAFreeKeyIsReported) {
  writ_lin(1, 1, 2);
  int key = 2, a = -1, b = -1;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(read_lin(2, key, a, b));
  EXPECT_FALSE(read_lin_sign(2, key, a, b));
  // Both readers report under the same name, READ_LIN, so the text doesn't tell which of them
  // missed.
  EXPECT_EQ(
      testing::internal::GetCapturedStdout(),
      " Data structure error: subroutine READ_LIN\n Data structure error: subroutine READ_LIN\n");
  EXPECT_EQ(a, -1);
}

TEST(NodeChains, CursorMissStopsWithTheAccessCode) {
  EXPECT_EQ(stop_text([] {
              int k = 0, a, b, m;
              read_ndchn(0, k, a, b, m);
            }),
            " F-ERROR in subroutine SET_NCPTR, record not found\n Access =    0");
  EXPECT_EQ(stop_text([] { del_ndchn_rec(3); }),
            " F-ERROR in subroutine SET_NCPTR, record not found\n Access =    2");
}

// Each table gets one record at key 1 and each routine is called with key 3. A routine that
// ignored the failed lookup would change record 1, so the refusal has to come before any change.
TEST(ChangingRoutines, RefuseARecordNotInUseInsteadOfActingOnTheCursor) {
  struct Case {
    std::function<void()> call;
    std::string text;
  };
  // Element, superelement and subregion routines stop with a text of their own. The winding, curve
  // and group routines stop inside their cursor routine, so the text names that routine and access
  // 2.
  const Case cases[] = {
      {[] { clear_ele_nd(3); }, " F-ERROR in subroutine CLEAR_ELE_ND, record not found"},
      {[] { clear_se_ndchn(3); }, " F-ERROR in subroutine CLEAR_SE_NDCHN, record not found"},
      {[] { del_se(3); }, " F-ERROR in subroutine DEL_SE, record not found"},
      {[] { add_se_to_sr(3, 1); }, " F-ERROR in subroutine ADD_SE_TO_SR, record not found"},
      {[] { clear_sr_se(3); }, " F-ERROR in subroutine CLEAR_SR_SE, record not found"},
      {[] { del_sr(3); }, " F-ERROR in subroutine DEL_SR, record not found"},
      {[] { add_sr_to_wb(3, 1); },
       " F-ERROR in subroutine SET_WBPTR, record not found\n Access =    2"},
      {[] { del_wb(3); }, " F-ERROR in subroutine SET_WBPTR, record not found\n Access =    2"},
      {[] { del_mc(3); }, " F-ERROR in subroutine SET_MCPTR, record not found\n Access =    2"},
      {[] { del_grp(3); }, " F-ERROR in subroutine SET_GRPPTR, record not found\n Access =    2"},
      {[] { set_wb_group(3, 1); },
       " F-ERROR in subroutine SET_WBPTR, record not found\n Access =    2"},
  };
  writ_ele(1, 1, 0, 1, 1, 0, 0);
  writ_se(1, SeFields{});
  writ_sr(1, SrFields{});
  writ_wb(1, WbFields{});
  writ_mc(1, "A.MC", "A", "");
  writ_grp(1, 1, "G", 0);
  for (const Case& c : cases) {
    // Catches what the calls print on the way, so it doesn't clutter the test output; the text
    // itself is compared through stop_text.
    testing::internal::CaptureStdout();
    EXPECT_EQ(stop_text(c.call), c.text);
    testing::internal::GetCapturedStdout();
  }
  // The records at key 1 are still counted after the refused deletions.
  EXPECT_EQ(get_numse(), 1);
  EXPECT_EQ(get_numsr(), 1);
  EXPECT_EQ(get_numwb(), 1);
}

}  // namespace
}  // namespace quelm::model
