/*
 * Checks the searches that turn a point into a database key: the element around it and, through
 * that element, its superelement, subregion and winding, or else a nearby node or chain. Most
 * searches return key and status by reference, with status 0 for a hit and 1 with key 0 for a
 * miss; some also move the point onto the node found, so a test sets x and y again before it
 * searches anew. Pick radius and arc tolerance come from the shared view state, which has to be
 * set before the search.
 */
#include "model/db/point_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "grf/grf_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_subregions_windings.h"
#include "model/db_test_helpers.h"
#include "grf/view_state.h"

namespace quelm::model {
namespace {

using test::add_chain;
using test::add_element;
using test::add_node;
using test::add_se;

// The unit square as two triangles of one superelement, split along the diagonal a-c.
struct SquareMesh {
  int a, b, c, d, se, lower, upper;
  SquareMesh() {
    a = add_node(0, 0);
    b = add_node(1, 0);
    c = add_node(1, 1);
    d = add_node(0, 1);
    se = add_se();
    // Added before the upper triangle and so given the lower key, on which the shared edge test
    // relies.
    lower = add_element(1, se, {a, b, c});
    upper = add_element(1, se, {a, c, d});
  }
};

TEST(FindElement, PointOnASharedEdgeGivesTheLowerKey) {
  SquareMesh m;
  int key, status;
  find_ele_at_xy(0.5f, 0.5f, key, status);
  EXPECT_EQ(key, m.lower);
  EXPECT_EQ(status, 0);
  find_ele_at_xy(0.25f, 0.75f, key, status);
  EXPECT_EQ(key, m.upper);
}

TEST(FindElement, PointOutsideTheMeshGivesKeyZeroAndStatusOne) {
  SquareMesh m;
  int key = -1, status = -1;
  find_ele_at_xy(2.0f, 2.0f, key, status);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(status, 1);
  find_se_at_xy(2.0f, 2.0f, key, status);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(status, 1);
}

TEST(FindElement, ElementsOfTheInfiniteLayerAreNotFound) {
  int a = add_node(0, 0), b = add_node(1, 0), c = add_node(0, 1);
  add_element(1, 0, {a, b, c});
  int key, status;
  find_ele_at_xy(0.2f, 0.2f, key, status);
  EXPECT_EQ(status, 1);
  // The point lies in this element too, but its superelement is -1: neither 0 nor a negative
  // superelement makes an element findable.
  writ_ele(2, 1, -1, 1, 1, 0, 0);
  writ_ele_nd(2, std::vector<std::int32_t>{a, b, c});
  find_ele_at_xy(0.2f, 0.2f, key, status);
  EXPECT_EQ(status, 1);
}

TEST(FindElement, SecondOrderElementsUseTheirWholeOutline) {
  // A six-node triangle whose middle node of edge 1-3 bulges out to y = -0.2.
  int c1 = add_node(0, 0), m1 = add_node(0.5f, -0.2f), c2 = add_node(1, 0);
  int m2 = add_node(0.5f, 0.5f), c3 = add_node(0, 1), m3 = add_node(0, 0.5f);
  int se = add_se();
  int e = add_element(3, se, {c1, m1, c2, m2, c3, m3});
  int key, status;
  // The point is below y = 0 and so outside the triangle of the three corners, but inside the
  // outline, which reaches y = -0.2 at this x.
  find_ele_at_xy(0.5f, -0.1f, key, status);
  EXPECT_EQ(key, e);
}

TEST(FindUpperKeys, ReportSubregionAndWindingOfTheElementAtThePoint) {
  SquareMesh m;
  int key, status;
  find_upkeys_at_xy(0.5f, 0.2f, key, status);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(status, 1);  // a superelement of no subregion
  writ_wb(1, WbFields{});
  SrFields sr;
  sr.wbkey = 1;
  writ_sr(1, sr);
  // Membership is stored on both sides, here as the winding key in the subregion and the subregion
  // in the winding's list; the superelement below is linked to its subregion in the same way.
  add_sr_to_wb(1, 1);
  SeFields f;
  int se = m.se;
  // The record is read first so that the rewrite changes srkey alone and keeps the other fields.
  read_se(2, se, f);
  f.srkey = 1;
  rewr_se(se, f);
  add_se_to_sr(1, se);
  find_upkeys_at_xy(0.5f, 0.2f, key, status);
  EXPECT_EQ(key, 1);
  EXPECT_EQ(status, 0);
  find_wb_at_xy(0.5f, 0.2f, key, status);
  EXPECT_EQ(key, 1);
  EXPECT_EQ(status, 0);
  find_se_at_xy(0.5f, 0.2f, key, status);
  EXPECT_EQ(key, m.se);
  find_wb_at_xy(5.0f, 5.0f, key, status);
  EXPECT_EQ(status, 1);
}

TEST(PickTolerance, IsClampedAndTheViewSizesComeWithIt) {
  grf::grf_state().zoom_window = {0.0f, 0.5f, 0.0f, 0.4f};
  float tol, w, h;
  grf::view().max_dist = 0.5f;
  get_pick_tolerance(tol, w, h);
  // The tolerance follows max_dist between 1e-4 and 0.014: 0.5 is cut to the upper limit, 0 raised
  // to the lower, and 0.012 passes unchanged.
  EXPECT_EQ(tol, 0.014f);
  EXPECT_FLOAT_EQ(w, 0.4f);
  EXPECT_FLOAT_EQ(h, 0.4f);
  grf::view().max_dist = 0.0f;
  get_pick_tolerance(tol, w, h);
  EXPECT_EQ(tol, 1e-4f);
  grf::view().max_dist = 0.012f;
  get_pick_tolerance(tol, w, h);
  EXPECT_EQ(tol, 0.012f);
}

// The radius is a tenth of the window's diagonal times tol, so tol 0.1 gives 0.005 m and tol 10
// the full 0.5 m.
class NodeSearch : public testing::Test {
 protected:
  // A view of 0.3 x 0.4 m: diagonal 0.5 m, pick radius 0.05 m for tol 1.
  void SetUp() override { grf::grf_state().zoom_window = {0.0f, 0.3f, 0.0f, 0.4f}; }
};

TEST_F(NodeSearch, FindsANodeInsideThePickRadiusAndSnapsThePoint) {
  add_node(0.049f, 0.0f);
  float x = 0, y = 0;
  int key, status;
  find_nod_near(x, y, 1.0f, key, status);
  EXPECT_EQ(key, 1);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(x, 0.049f);
}

TEST_F(NodeSearch, NodeJustOutsideTheRadiusIsNotFoundAndThePointStays) {
  add_node(0.051f, 0.0f);
  float x = 0, y = 0;
  int key, status;
  find_nod_near(x, y, 1.0f, key, status);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(x, 0.0f);
  find_nod_near(x, y, 10.0f, key, status);  // the whole diagonal
  EXPECT_EQ(key, 1);
}

TEST_F(NodeSearch, TieGoesToTheLowerKeyAndTheNearestWins) {
  add_node(0.02f, 0.0f);
  add_node(-0.02f, 0.0f);
  add_node(0.0f, 0.01f);
  float x = 0, y = 0;
  int key, status;
  find_nod_near(x, y, 1.0f, key, status);
  EXPECT_EQ(key, 3);
  del_nod(3);
  // The first search has moved the point onto node 3.
  x = y = 0;
  find_nod_near(x, y, 1.0f, key, status);
  EXPECT_EQ(key, 1);
}

TEST_F(NodeSearch, PeriodicPartnerWithAPeriodicCodeIsReportedInstead) {
  writ_nod(1, 0, 0, 2, 0, 0.01f, 0.0f, 0, 0);
  // The partner is about 0.36 m from the point, far outside the radius of 0.05 m: only node 1 has
  // to be near, and code 8 on its partner then redirects the result.
  writ_nod(2, 0, 8, 1, 0, 0.2f, 0.3f, 0, 0);
  float x = 0, y = 0;
  int key, status;
  find_nod_at_xy(x, y, 1.0f, key, status);
  EXPECT_EQ(key, 2);
  EXPECT_EQ(status, 0);
  // Nothing within the radius: the rule does not invent a node.
  x = 0.15f;
  y = 0.15f;
  find_nod_at_xy(x, y, 0.1f, key, status);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(status, 1);
}

TEST_F(NodeSearch, PartnerWithAnotherCodeIsNotReported) {
  writ_nod(1, 0, 0, 2, 0, 0.01f, 0.0f, 0, 0);
  writ_nod(2, 0, 3, 1, 0, 0.2f, 0.3f, 0, 0);
  float x = 0, y = 0;
  int key, status;
  find_nod_at_xy(x, y, 1.0f, key, status);
  EXPECT_EQ(key, 1);
}

TEST_F(NodeSearch, ListSearchMovesThePointOnlyOnAnExactHit) {
  add_node(0.01f, 0.0f);
  add_node(0.02f, 0.0f);
  float x = 0, y = 0;
  EXPECT_EQ(find_nod_near_list(x, y, std::vector<std::int32_t>{}, 1.0f), 0);
  // The nearest node wins whatever the order of the list, and unlike find_nod_near a hit 0.01 away
  // leaves the point where it was.
  EXPECT_EQ(find_nod_near_list(x, y, std::vector<std::int32_t>{2, 1}, 1.0f), 1);
  EXPECT_EQ(x, 0.0f);
  x = 0.02f;
  EXPECT_EQ(find_nod_near_list(x, y, std::vector<std::int32_t>{1, 2}, 1.0f), 2);
  EXPECT_EQ(x, 0.02f);
}

TEST_F(NodeSearch, ChainNodeSearchNeedsChainsAndHasNoDistanceLimit) {
  int a = add_node(0.0f, 0.0f);
  float x = 0, y = 0;
  int key = 0, status = 0;
  find_ndchn_of_nod(x, y, key, status);
  EXPECT_EQ(status, 1);
  // Node a lies exactly on the point but belongs to no chain, so the search passes it over and
  // takes the nearer chain end, 100 m away.
  int far1 = add_node(100.0f, 0.0f), far2 = add_node(100.0f, 1.0f);
  add_chain(far1, far2);
  find_ndchn_of_nod(x, y, key, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(key, far1);
  EXPECT_EQ(x, 100.0f);
  (void)a;
}

TEST(ChainSearch, ChainWhoseChordDiscMissesThePointIsNotFound) {
  int a = add_node(0, 0), b = add_node(1, 0);
  int c = add_chain(a, b);
  int key, status;
  find_ndchn_near(0.5f, 0.1f, key, status);
  EXPECT_EQ(key, c);
  EXPECT_EQ(status, 0);
  // The disc on the chord has centre (0.5, 0) and radius 0.5. This point is 0.7 from the centre
  // and is missed, though only 0.2 beyond the chain's end.
  find_ndchn_near(1.2f, 0.0f, key, status);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(status, 1);
}

TEST(ChainSearch, ArcChainsAreMeasuredAlongTheArc) {
  auto polar = [](float r, float phi) { return add_node(r * std::cos(phi), r * std::sin(phi)); };
  int a = polar(1.0f, 0.0f), b = polar(1.0f, 0.5f);
  // Negated node keys mark an arc about the origin.
  int arc = add_chain(-a, -b);
  // A short straight chain 0.02 m outside the arc's middle: nearer than the arc's chord.
  const float p = 0.25f, cr = std::cos(p), sr = std::sin(p);
  int c = add_node(1.02f * cr + 0.05f * sr, 1.02f * sr - 0.05f * cr);
  int d = add_node(1.02f * cr - 0.05f * sr, 1.02f * sr + 0.05f * cr);
  int straight = add_chain(c, d);
  int key, status;
  find_ndchn_near(cr, sr, key, status);
  EXPECT_EQ(key, arc);
  grf::view().draw_param.arc_tolerance = 0.0f;  // no radii agree: every chain is straight
  // The point is on the arc, at distance 0, but 1 - cos(0.25), about 0.031, from its chord.
  // Measured by chords, the straight chain at 0.02 is therefore nearer.
  find_ndchn_near(cr, sr, key, status);
  EXPECT_EQ(key, straight);
}

TEST(ChainSearch, ChainBetweenTwoNodesCarriesItsDirection) {
  int a = add_node(0, 0), b = add_node(1, 0);
  int c = add_chain(a, b);
  EXPECT_EQ(ndchn_between_nodes(a, b), c);
  // A negative result means the chain runs the other way, so its sign must be removed before it
  // serves as a key.
  EXPECT_EQ(ndchn_between_nodes(b, a), -c);
  EXPECT_EQ(ndchn_between_nodes(a, 9), 0);
}

}  // namespace
}  // namespace quelm::model
