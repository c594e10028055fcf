/*
 * Lays lines across stored lines and chains and checks what the crossing step leaves in the lists
 * and in the database. The CrossingSplit tests store points and lines, load a two-point polyline
 * and its entries through CrossingRun, call run, and then read back the polyline, the entries and
 * the counts. One of them goes through ndchn_line on a meshed square instead, and the last test
 * stores points that coincide. Expected counts and keys, such as 3 for a new point, rely on an
 * empty model at the start of a test.
 */
#include "model/chains/ndchn_crossings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_points_lines.h"
#include "model/db/db_superelements.h"
#include "model/db_test_helpers.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_store.h"
#include "model/ndchn_test_helpers.h"

namespace quelm::model {
namespace ndchn_crossings_test {
namespace {

using test::add_chain;
using test::add_element;
using test::add_node;
using test::add_se;
using test::chains;
using test::joined;
using test::node_at;

int add_point(float x, float y) {
  int k;
  nxt_ptkey(k);
  writ_pnt(k, x, y);
  return k;
}

// Negative keys mark an arc line: the tests pass -a and -b for an arc, a and b for a straight line
// between the same points.
int add_line(int a, int b) {
  int k;
  nxt_lnkey(k);
  writ_lin(k, a, b);
  return k;
}

// The crossing step on a polyline of two points against the listed entries.
struct CrossingRun {
  // Both members refer to the shared lists, so a second CrossingRun overwrites what the first one
  // held. The lists are used from index 1, and results are read through p and e after run.
  PolyList& p = ndchn_state().poly;
  ChainList& e = ndchn_state().chains;
  CrossingRun(float x1, float y1, float x2, float y2, int k1 = 0, int k2 = 0) {
    p.n = 2;
    p.x[1] = x1;
    p.y[1] = y1;
    p.x[2] = x2;
    p.y[2] = y2;
    // Key 0 stands for an end that is no stored point; tests about shared ends pass the real keys.
    p.key[1] = k1;
    p.key[2] = k2;
    p.flag[1] = p.flag[2] = 0;
    e.m = 0;
  }
  void entry(int key, int a, int b) {
    ++e.m;
    e.lk[e.m] = key;
    e.la[e.m] = a;
    e.lb[e.m] = b;
  }
  int run(float tol, int arc, int nc_mode) {
    // Starting at -1 makes a call that sets no status fail against both expected values, 0 and 1.
    int status = -1;
    merge_lines_crossing(p, e, tol, arc, status, nc_mode);
    return status;
  }
};

// The points have keys 1 and 2, so the crossing at (0.5, 0) becomes point 3. The old line keeps
// its key for the piece from a to point 3, and the second piece is a new line, hence two lines and
// two entries.
TEST(CrossingSplit, LineCrossedInItsMiddleGetsOneNewPointOnBoth) {
  int a = add_point(0, 0), b = add_point(1, 0);
  int line = add_line(a, b);
  CrossingRun r(0.5f, -0.5f, 0.5f, 0.5f);
  r.entry(line, a, b);
  EXPECT_EQ(r.run(1e-3f, 0, 0), 0);
  EXPECT_EQ(get_numpt(), 3);
  EXPECT_EQ(get_numln(), 2);
  ASSERT_EQ(r.p.n, 3);
  EXPECT_EQ(r.p.key[2], 3);
  EXPECT_NEAR(r.p.x[2], 0.5f, 1e-6f);
  EXPECT_NEAR(r.p.y[2], 0.0f, 1e-6f);
  EXPECT_EQ(r.e.m, 2);
  int p1, p2;
  read_lin(2, line, p1, p2);
  EXPECT_EQ(p2, 3);
}

TEST(CrossingSplit, CrossingNearAnEndMovesThatEndAndMakesNoPiece) {
  int a = add_point(0, 0), b = add_point(1, 0);
  int line = add_line(a, b);
  // tol 1e-3: the snap distance is 1e-4; the crossing lies 5e-5 before b.
  CrossingRun r(1.0f - 5e-5f, -0.5f, 1.0f - 5e-5f, 0.5f);
  r.entry(line, a, b);
  EXPECT_EQ(r.run(1e-3f, 0, 0), 0);
  EXPECT_EQ(get_numpt(), 2);  // no new point
  EXPECT_EQ(get_numln(), 1);  // not split
  ASSERT_EQ(r.p.n, 3);
  EXPECT_EQ(r.p.key[2], b);
  float bx, by;
  read_pnt(2, b, bx, by);
  EXPECT_NEAR(bx, 1.0f - 5e-5f, 1e-7f);  // the end moved onto the crossing
}

// The polyline starts 5e-5 from b, within the snap distance of 1e-4 for this tolerance, so the two
// ends count as meeting. Without that rule a line that merely starts at b could cut the entry
// there.
TEST(CrossingSplit, SegmentEndNearAnEntryEndIsNotTested) {
  int a = add_point(0, 0), b = add_point(1, 0);
  int line = add_line(a, b);
  CrossingRun r(1.0f + 5e-5f, 0.0f, 0.5f, 0.5f);  // starts next to b
  r.entry(line, a, b);
  EXPECT_EQ(r.run(1e-3f, 0, 0), 0);
  EXPECT_EQ(r.p.n, 2);
  EXPECT_EQ(get_numln(), 1);
}

// Equal end keys alone do not make a duplicate: the straight entry sets flag 1 of the segment to
// -1, while the arc entry between the same points leaves it at 0.
TEST(CrossingSplit, SameEndsAreDroppedOnlyForTheSameKind) {
  int a = add_point(1, 0), b = add_point(0, 1);
  int straight = add_line(a, b);
  CrossingRun r(1, 0, 0, 1, a, b);
  r.entry(straight, a, b);
  r.run(1e-3f, 0, 0);
  EXPECT_EQ(r.p.flag[1], -1);
  // Over an arc between the same points the straight segment is kept.
  int arc = add_line(-a, -b);
  CrossingRun s(1, 0, 0, 1, a, b);
  s.entry(arc, -a, -b);
  s.run(1e-3f, 0, 0);
  EXPECT_EQ(s.p.flag[1], 0);
}

TEST(CrossingSplit, ArcLineIsCutOnTheArc) {
  int a = add_point(1, 0), b = add_point(0, 1);
  int arc = add_line(-a, -b);
  CrossingRun r(0.0f, 0.0f, 2.0f, 1.0f);  // the line y = x / 2 through the origin
  r.entry(arc, -a, -b);
  EXPECT_EQ(r.run(1e-3f, 0, 0), 0);
  ASSERT_EQ(r.p.n, 3);
  const float x = r.p.x[2], y = r.p.y[2];
  // The exact cut is near (0.894, 0.447). The direction is held to 1e-5, but the radius may be off
  // by 2e-4.
  EXPECT_NEAR(std::hypot(x, y), 1.0f, 2e-4f);
  EXPECT_NEAR(std::atan2(y, x), std::atan2(0.5f, 1.0f), 1e-5f);
  // The pieces keep the arc marks.
  EXPECT_LT(r.e.la[2], 0);
  EXPECT_LT(r.e.lb[2], 0);
}

TEST(CrossingSplit, TwoArcsAboutTheOriginCrossInTheDevelopedPlane) {
  // An arc of radius 1 from 0 to 90 degrees and a spiral from (0.8, 45 deg) to (1.2, 45 deg)
  // stored as an arc line (radial).
  int a = add_point(1, 0), b = add_point(0, 1);
  int arc = add_line(-a, -b);
  const float c = 0.70710677f;
  // The ends lie at radius 0.8 and 1.2, both at 45 degrees. Seen as angle against radius, the
  // segment is upright and the stored arc is level at radius 1, so they meet at radius 1 and 45
  // degrees, which is (c, c).
  CrossingRun r(0.8f * c, 0.8f * c, 1.2f * c, 1.2f * c);
  r.entry(arc, -a, -b);
  EXPECT_EQ(r.run(1e-3f, 1, 0), 0);
  ASSERT_EQ(r.p.n, 3);
  EXPECT_NEAR(std::hypot(r.p.x[2], r.p.y[2]), 1.0f, 1e-5f);
  EXPECT_NEAR(r.p.x[2], c, 1e-5f);
}

// A split needs one more entry than the list can take, so the step has to report this through its
// status instead of writing past the end.
TEST(CrossingSplit, LimitOfTheListsEndsWithStatusOne) {
  int a = add_point(0, 0), b = add_point(1, 0);
  int line = add_line(a, b);
  CrossingRun r(0.5f, -0.5f, 0.5f, 0.5f);
  r.entry(line, a, b);
  r.e.m = kChainListSize - 1;  // full
  r.e.lk[r.e.m] = line;
  r.e.la[r.e.m] = a;
  r.e.lb[r.e.m] = b;
  EXPECT_EQ(r.run(1e-3f, 0, 0), 1);
}

TEST(CrossingSplit, CrossingAChainDeletesItsMeshAndGivesBothPiecesMiddleNodes) {
  // The unit square with middle nodes on its chains and a second-order mesh.
  control().ndchn_order_flag = 2.0f;
  control().coord_system = kCoordCartesian;
  int a = add_node(0, 0), b = add_node(1, 0), c = add_node(1, 1), d = add_node(0, 1);
  int mab = add_node(0.5f, 0), mbc = add_node(1, 0.5f), mcd = add_node(0.5f, 1),
      mda = add_node(0, 0.5f);
  int mac = add_node(0.5f, 0.5f);
  std::vector<std::int32_t> bnd{add_chain(a, b, mab), add_chain(b, c, mbc), add_chain(c, d, mcd),
                                add_chain(d, a, mda)};
  int se = add_se();
  writ_se_ndchn(se, bnd);
  add_element(3, se, {a, mab, b, mbc, c, mac});
  add_element(3, se, {a, mac, c, mcd, d, mda});
  // A new chain across the bottom side.
  float x2 = 0.3f, y2 = -0.5f;
  // Runs from (0.3, 0.5) down to (0.3, -0.5) and cuts the bottom side at (0.3, 0). That side
  // borders the superelement, so both triangles go with it.
  ndchn_line(0.3f, 0.5f, x2, y2, 2, 0.0f);
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(get_numse(), 0);
  int cross = node_at(0.3f, 0.0f);
  ASSERT_NE(cross, 0);
  // A piece may be stored in either direction and with signed keys, hence the two cases and the
  // absolute values. The middle nodes belong at x = 0.15 and 0.65, so the old one at 0.5 fits
  // neither piece. The loop passes if it finds no piece; the joined checks after it rule that out.
  for (const auto& ch : chains()) {
    const bool bottom = (std::abs(ch.start) == a && std::abs(ch.end) == cross) ||
                        (std::abs(ch.start) == cross && std::abs(ch.end) == b);
    if (!bottom) continue;
    ASSERT_NE(ch.mid, 0);
    float mx, my, sx, sy, ex, ey;
    node_xy(ch.mid, mx, my);
    node_xy(std::abs(ch.start), sx, sy);
    node_xy(std::abs(ch.end), ex, ey);
    EXPECT_NEAR(mx, 0.5f * (sx + ex), 1e-6f);
    EXPECT_NEAR(my, 0.0f, 1e-6f);
  }
  EXPECT_TRUE(joined(a, cross));
  EXPECT_TRUE(joined(cross, b));
}

TEST(NodeChainStore, ConsecutiveCoincidentPointsMakeNoChainWithoutLength) {
  // Near 0.5 neighbouring floats are about 6e-8 apart, so adding 1e-8 rounds back to 0.5 and the
  // two middle points are equal as stored. They share one node, and the chain between them is left
  // out: four points give three nodes and two chains.
  std::vector<float> x{0.0f, 0.5f, 0.5f + 1e-8f, 1.0f}, y{0.0f, 0.0f, 0.0f, 0.0f};
  int status = 0;
  ndchn_store(4, x, y, status, 1);
  EXPECT_EQ(get_numnd(), 3);
  EXPECT_EQ(get_numnc(), 2);
}

}  // namespace
}  // namespace ndchn_crossings_test
}  // namespace quelm::model
