/*
 * Closed loops of node chains are walked around a given point, on small models built from unit
 * squares. A single step picks the next chain at a node, and the walks are checked for the nodes
 * or chain keys they list, their order and the status they return. Some searches need only chains;
 * the region and collecting searches are tested against meshed elements too. The model and the
 * drawing settings are shared state, so a test that builds a second model resets them first and
 * creates its nodes again.
 */
#include "model/chains/ndchn_loops.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/db_test_helpers.h"
#include "model/chains/ndchn_state.h"
#include "grf/view_state.h"

namespace quelm::model {
namespace ndchn_loops_test {
namespace {

using test::add_chain;
using test::add_element;
using test::add_node;
using test::add_se;
using Keys = std::vector<std::int32_t>;

// Nodes at the corners of the unit square and its four sides as chains.
struct Square {
  int a, b, c, d;  // (x0, 0), (x0 + 1, 0), (x0 + 1, 1), (x0, 1)
  int ab, bc, cd, da;
  explicit Square(float x0 = 0.0f) {
    a = add_node(x0, 0);
    b = add_node(x0 + 1, 0);
    c = add_node(x0 + 1, 1);
    d = add_node(x0, 1);
    ab = add_chain(a, b);
    bc = add_chain(b, c);
    cd = add_chain(c, d);
    da = add_chain(d, a);
  }
};

// Four chains leave o, and some are stored towards o and some away from it. The expected dir of 1
// belongs to the chain stored from o to down, the direction in which it is walked.
TEST(LoopStep, TakesTheSharpestRightTurnAndLowerKeyOnTies) {
  int o = add_node(0, 0), p = add_node(-1, 0);
  int in = add_chain(p, o);
  int up = add_node(0, 1), right1 = add_node(1, 0), right2 = add_node(2, 0), down = add_node(0, -1);
  add_chain(o, down);
  int r1 = add_chain(o, right1);
  add_chain(right2, o);
  add_chain(o, up);
  (void)r1;
  LoopStep step;
  // From p to o, facing +x: turning the way back (-x) counter-clockwise meets -y first, the
  // sharpest right turn.
  EXPECT_EQ(next_ndchn_in_loop(in, p, o, step), kLoopFound);
  EXPECT_EQ(step.far, down);
  EXPECT_EQ(step.dir, 1);
  // Without the chain up: the two chains along +x tie, the lower key is taken.
  quelm::reset_state();
  // The reset empties the model, so the earlier keys no longer stand for anything and the nodes
  // and chains are made anew.
  o = add_node(0, 0);
  p = add_node(-1, 0);
  in = add_chain(p, o);
  right1 = add_node(1, 0);
  right2 = add_node(2, 0);
  r1 = add_chain(o, right1);
  // Stored from right2 to o, against the walk, so the tie is between chains of opposite direction
  // and only the key can decide.
  int r2 = add_chain(right2, o);
  EXPECT_EQ(next_ndchn_in_loop(in, p, o, step), kLoopFound);
  EXPECT_EQ(step.next, r1);
  (void)r2;
}

TEST(LoopStep, NoContinuationKeepsTheOutputs) {
  int a = add_node(0, 0), b = add_node(1, 0);
  int ab = add_chain(a, b);
  // The start values are markers. At the dead end b, next and far keep 7 and 9, while dir alone
  // changes, from 5 to 0, so a caller must go by the status and not by next.
  LoopStep step{7, 8, 9, 5};
  EXPECT_EQ(next_ndchn_in_loop(ab, a, b, step), kLoopNone);
  EXPECT_EQ(step.next, 7);
  EXPECT_EQ(step.far, 9);
  EXPECT_EQ(step.dir, 0);
}

TEST(LoopStep, ChainDoublingBackIsAnOverlapWithItsMessage) {
  struct Case {
    int colour;
    const char* text;
  };
  const Case cases[] = {{4, "Overlapping node-chain red. Delete airgap N-Cs, make new !!"},
                        {1, "Overlapping node-chain green. Delete airgap N-Cs, make new !"}};
  for (const Case& c : cases) {
    quelm::reset_state();
    // The colour in which chains are drawn selects the text: 4 gives the red wording, 1 the green.
    grf::colour_var(grf::kColourNodeChains) = c.colour;
    int p = add_node(0, 0), o = add_node(1, 0), q = add_node(0.5f, 0);
    int in = add_chain(p, o);
    int over = add_chain(o, q);  // runs back along the incoming chain
    LoopStep step;
    testing::internal::CaptureStderr();
    EXPECT_EQ(next_ndchn_in_loop(in, p, o, step), kLoopOverlap);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(c.text), std::string::npos);
    // Although the step fails, next names the chain that doubles back, so the caller can tell
    // which one it is.
    EXPECT_EQ(step.next, over);
  }
}

// The point is 0.5 from all four sides, and the tie goes to the first chain, ab. The reported node
// is its start a, while the list begins at its other end b: (1,0), (0,0), (0,1), (1,1), which runs
// clockwise with the point on the right.
TEST(LoopWalk, SquareGivesFourNodesClockwiseWithoutRepeat) {
  Square s;
  int node = 0;
  Keys nodes;
  EXPECT_EQ(find_ndchn_nearest_pt(0.5f, 0.5f, node, nodes), kLoopFound);
  EXPECT_EQ(node, s.a);
  EXPECT_EQ(nodes, (Keys{s.b, s.a, s.d, s.c}));
  nodes.clear();
  EXPECT_EQ(find_ndchn_nearest(0.5f, 0.5f, node, nodes), kLoopFound);
  EXPECT_EQ(nodes, (Keys{s.b, s.a, s.d, s.c}));
}

// At (0.5, 0.4) the side ab is the nearest, 0.4 away, so the walk starts there. The list holds the
// other three sides only.
TEST(LoopWalk, ChainKeysLeaveOutTheFirstChain) {
  Square s;
  int node = 0;
  Keys keys;
  EXPECT_EQ(find_ndchn_loop(0.5f, 0.4f, node, keys), kLoopFound);
  EXPECT_EQ(keys.size(), 3u);
  for (int k : keys) EXPECT_NE(k, s.ab);
}

TEST(LoopWalk, ArcAndChordBetweenTheSameNodesAreNoLoop) {
  int a = add_node(1, 0), b = add_node(0, 1);
  add_chain(a, b);
  // Negated node keys make this second chain the arc. The two chains do close on each other, but a
  // walk over just two nodes does not count as a loop.
  add_chain(-a, -b);
  int node = 0;
  // Filled beforehand to show that a failed search empties the list.
  Keys nodes{1, 2, 3};
  EXPECT_EQ(find_ndchn_nearest_pt(0.6f, 0.6f, node, nodes), kLoopNone);
  EXPECT_TRUE(nodes.empty());
}

TEST(LoopWalk, RegionsSharingAChainAreFoundFromEitherSide) {
  Square left(0.0f);
  int e = add_node(2, 0), f = add_node(2, 1);
  add_chain(left.b, e);
  add_chain(e, f);
  add_chain(f, left.c);
  int node = 0;
  Keys nodes;
  // The nearest side is e-f, 0.4 away against 0.5 and 0.6 for the others. It starts the walk and
  // is not listed, which leaves f-c, the shared side b-c and b-e.
  EXPECT_EQ(find_ndchn_loop(1.6f, 0.5f, node, nodes), kLoopFound);
  EXPECT_EQ(nodes.size(), 3u);  // four chains, the first not listed
  for (int k : nodes) {
    EXPECT_NE(k, left.ab);
    EXPECT_NE(k, left.da);
  }
  node = 0;
  EXPECT_EQ(find_ndchn_loop(0.4f, 0.5f, node, nodes), kLoopFound);
  EXPECT_EQ(nodes.size(), 3u);
  for (int k : nodes) EXPECT_TRUE(k == left.ab || k == left.bc || k == left.cd || k == left.da);
}

TEST(LoopWalk, RingPointNearTheInnerSquareWalksItWithTheRingOnTheRight) {
  // Outer square -2..2, inner square 0..1; the point lies in the ring, next to the inner square.
  int o1 = add_node(-2, -2), o2 = add_node(2, -2), o3 = add_node(2, 2), o4 = add_node(-2, 2);
  add_chain(o1, o2);
  add_chain(o2, o3);
  add_chain(o3, o4);
  add_chain(o4, o1);
  Square inner;
  int node = 0;
  Keys nodes;
  // The inner corner at the origin is about 0.22 away, the outer square 1.8, so the walk starts on
  // the inner square.
  EXPECT_EQ(find_ndchn_nearest_pt(-0.2f, -0.1f, node, nodes), kLoopFound);
  // Counter-clockwise round the inner square: the ring lies on the walk's right.
  ASSERT_EQ(nodes.size(), 4u);
  EXPECT_EQ(nodes, (Keys{inner.a, inner.b, inner.c, inner.d}));
}

TEST(LoopWalk, SlotInsideAToothIsWalkedAroundItsBridge) {
  // A tooth square with a slot square inside, joined by one bridge chain.
  Square tooth;
  int s1 = add_node(0.4f, 0.4f), s2 = add_node(0.6f, 0.4f), s3 = add_node(0.6f, 0.6f),
      s4 = add_node(0.4f, 0.6f);
  add_chain(s1, s2);
  add_chain(s2, s3);
  add_chain(s3, s4);
  add_chain(s4, s1);
  add_chain(tooth.a, s1);  // the bridge
  int node = 0;
  Keys keys;
  EXPECT_EQ(find_ndchn_loop(0.2f, 0.5f, node, keys), kLoopFound);
  // The face between tooth and slot: four tooth sides, four slot sides, the bridge twice.
  EXPECT_EQ(keys.size(), 9u);
}

TEST(LoopWalk, HugeCoordinatesTakeTheFirstQualifyingChain) {
  Square s;
  int node = 0;
  Keys nodes;
  // 1e20 squared is 1e40, beyond the largest float of about 3.4e38, so squared distances held in
  // floats cannot rank the sides. The search must still settle on a chain, here ab with its start
  // a.
  EXPECT_EQ(find_ndchn_nearest_pt(1e20f, 0.0f, node, nodes), kLoopFound);
  EXPECT_EQ(node, s.a);
  EXPECT_EQ(find_region_ndchn_loop(1e20f, 0.0f, node, nodes), kLoopNone);
  EXPECT_TRUE(nodes.empty());
}

// Two chains end at a and c without meeting, so the walk runs into a dead end. Both forms of the
// search then return an empty list.
TEST(LoopWalk, UnclosedWalkEndsWithStatusOne) {
  int a = add_node(0, 0), b = add_node(1, 0), c = add_node(1, 1);
  add_chain(a, b);
  add_chain(b, c);
  int node = 0;
  Keys nodes;
  EXPECT_EQ(find_ndchn_nearest_pt(0.5f, 0.2f, node, nodes), kLoopNone);
  EXPECT_TRUE(nodes.empty());
  Keys keys;
  node = 0;
  EXPECT_EQ(find_ndchn_loop(0.5f, 0.2f, node, keys), kLoopNone);
  EXPECT_TRUE(keys.empty());
}

// The unit square meshed with two counter-clockwise triangles.
struct MeshedSquare : Square {
  int se;
  explicit MeshedSquare(float x0 = 0.0f) : Square(x0) {
    se = add_se();
    // The diagonal a-c is an edge of both triangles but has no chain, so each of the four chains
    // borders exactly one element.
    add_element(1, se, {a, b, c});
    add_element(1, se, {a, c, d});
  }
};

TEST(RegionLoop, FollowsTheElementOrderAndPassesOverInnerChains) {
  MeshedSquare left;
  int node = 0;
  Keys nodes;
  // The point lies below the square, outside the mesh, and still finds the region whose side a-b
  // is nearest. The order is counter-clockwise, as in the elements, and not the clockwise order of
  // the plain walk.
  EXPECT_EQ(find_region_ndchn_loop(0.5f, -0.5f, node, nodes), kLoopFound);
  EXPECT_EQ(nodes, (Keys{left.a, left.b, left.c, left.d}));
  // A second meshed square sharing the side b-c: that chain has elements on both sides.
  int e = add_node(2, 0), f = add_node(2, 1);
  add_chain(left.b, e);
  add_chain(e, f);
  add_chain(f, left.c);
  int se = add_se();
  add_element(1, se, {left.b, e, f});
  add_element(1, se, {left.b, f, left.c});
  // At b the walk now has to choose between b-c and b-e. With elements on both sides b-c is inside
  // the region, so the boundary goes on through e and f and returns at c.
  EXPECT_EQ(find_region_ndchn_loop(0.5f, -0.5f, node, nodes), kLoopFound);
  EXPECT_EQ(nodes, (Keys{left.a, left.b, e, f, left.c, left.d}));
}

TEST(CollectLoop, WalksTheUnmeshedSideAndDeadEndsOutAndBack) {
  MeshedSquare left;
  int e = add_node(2, 0), m = add_node(2, 0.5f), f = add_node(2, 1), tip = add_node(1.5f, 0.5f);
  add_chain(left.b, e);
  add_chain(e, m);
  add_chain(m, f);
  add_chain(f, left.c);
  add_chain(m, tip);
  const int coord = control().coord_system;
  int node = 0;
  Keys nodes;
  // The point coincides with tip, yet the walk starts at b, on the side b-c that borders the mesh.
  // At m it turns into the dead end and comes back, so m appears twice in the list.
  EXPECT_EQ(collect_ndchn_loop(1.5f, 0.5f, node, nodes), kLoopFound);
  EXPECT_EQ(node, left.b);
  EXPECT_EQ(nodes, (Keys{left.b, left.c, f, m, tip, m, e}));
  EXPECT_EQ(control().coord_system, coord);
}

TEST(CollectLoop, WithoutElementsThereIsNoCandidate) {
  Square s;
  // The polar setting differs from the Cartesian one, so the last check shows that a search
  // without result leaves the caller's coordinate system as it was.
  control().coord_system = kCoordPolar;
  int node = 0;
  Keys nodes;
  EXPECT_EQ(collect_ndchn_loop(0.5f, 0.5f, node, nodes), kLoopNone);
  EXPECT_TRUE(nodes.empty());
  EXPECT_EQ(control().coord_system, kCoordPolar);
}

TEST(RegionStep, AirGapModeUsesTheGreenText) {
  // Here the air-gap mode selects the text, and the chain colour is not set by the test.
  ndchn_state().airgap_ndchn_mode = 1;
  int p = add_node(0, 0), o = add_node(1, 0), q = add_node(0.5f, 0);
  int in = add_chain(p, o);
  add_chain(o, q);
  LoopStep step;
  testing::internal::CaptureStderr();
  EXPECT_EQ(next_region_ndchn(in, p, o, step), kLoopOverlap);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Overlapping node-chain green."),
            std::string::npos);
}

}  // namespace
}  // namespace ndchn_loops_test
}  // namespace quelm::model
