/*
 * Queries and small edits on node chains are run against models built node by node: the chain
 * crossing a segment, short subdivided chains, the box around the chains and the check of boundary
 * conditions. Results come back through reference arguments, so the tests preset these with marker
 * values to tell a written result from an untouched one. The boundary check also leaves its
 * outcome in a shared control word, and on request changes the conditions stored at the nodes.
 */
#include "model/chains/ndchn_services.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/regions/boundary_chains.h"
#include "model/db_test_helpers.h"
#include "model/db/model_scans.h"
#include "model/ndchn_test_helpers.h"

namespace quelm::model {
namespace ndchn_services_test {
namespace {

using test::add_chain;
using test::add_element;
using test::add_node;
using test::add_se;

TEST(ChainCrossing, NearestCrossingToTheStartIsReturned) {
  int a = add_node(1, -1), b = add_node(1, 1), c = add_node(2, -1), d = add_node(2, 1);
  // The farther chain, at x = 2, is stored first, so taking the first crossing in key order would
  // give the wrong answer. Seen from (3, 0) it is the nearer one, 1 away against 2.
  add_chain(c, d);
  add_chain(a, b);
  int na = 0, nb = 0, none = 7;
  find_ndchn_crossing(0, 0, 3, 0, na, nb, none);
  EXPECT_EQ(none, 0);
  EXPECT_EQ(na, a);
  EXPECT_EQ(nb, b);
  find_ndchn_crossing(3, 0, 0, 0, na, nb, none);
  EXPECT_EQ(na, c);
}

TEST(ChainCrossing, TouchOutsideTheChordAndEmptyModel) {
  int na = 5, nb = 6, none = 7;
  find_ndchn_crossing(0, 0, 3, 0, na, nb, none);
  // Without chains not even the status is written, so a caller has to preset it to recognise this
  // case.
  EXPECT_EQ(none, 7);                            // no chains: untouched
  add_chain(add_node(1, 0.5f), add_node(1, 1));  // its line meets the segment below its ends
  find_ndchn_crossing(0, 0, 3, 0, na, nb, none);
  EXPECT_EQ(none, 1);
  EXPECT_EQ(na, 5);
}

TEST(ShortChains, NodeCountFromTheDistanceClampedToFive) {
  struct Case {
    float length, dist;
    int mode, nodes, mode_out;
  };
  // The node count is NINT(length / dist + 0.1), held to at most 5: 0.0045 / 0.001 + 0.1 = 4.6
  // gives 5, and 20.1 is cut to 5. It includes the two given ends, so 5 nodes mean three new ones
  // and 4 chains.
  const Case cases[] = {
      {0.0045f, 0.001f, 0, 5, 0},  // NINT(4.6) = 5
      {0.020f, 0.001f, 0, 5, 0},   // clamped
      {0.0015f, 0.001f, 0, 2, 0},  // NINT(1.6) = 2
      {0.0045f, 0.0f, 0, 2, 2},    // no distance: one chain
      {0.0045f, 0.001f, 3, 2, 2},
  };
  for (const Case& c : cases) {
    quelm::reset_state();
    int a = add_node(0, 0), b = add_node(c.length, 0);
    int mode = c.mode;
    add_short_ndchn(0, 0, c.length, 0, a, b, c.dist, mode);
    EXPECT_EQ(get_numnd(), c.nodes) << c.length << " " << c.dist;
    EXPECT_EQ(get_numnc(), c.nodes - 1);
    EXPECT_EQ(mode, c.mode_out);
    // The chain stored last starts at b, so the given end node is used and not a second node on
    // the same spot.
    EXPECT_TRUE(test::joined(test::chains().back().start, b));
  }
}

TEST(ShortChains, MiddleNodesWhenTheChainsCarryThem) {
  control().ndchn_order_flag = 2.0f;
  int a = add_node(0, 0), b = add_node(0.003f, 0);
  int mode = 0;
  add_short_ndchn(0, 0, 0.003f, 0, a, b, 0.001f, mode);
  for (const auto& c : test::chains()) EXPECT_NE(c.mid, 0);
}

TEST(ChainBox, ZerosWithoutChainsElseTheBoxOfTheEnds) {
  float x0 = 9, y0 = 9, x1 = 9, y1 = 9;
  ndchn_extent(x0, y0, x1, y1);
  EXPECT_EQ(x0, 0.0f);
  EXPECT_EQ(y1, 0.0f);
  // Neither end is a corner of the box: the lower left takes x from the first node and y from the
  // second.
  add_chain(add_node(-1, 2), add_node(3, -4));
  ndchn_extent(x0, y0, x1, y1);
  EXPECT_EQ(x0, -1.0f);
  EXPECT_EQ(y0, -4.0f);
  EXPECT_EQ(x1, 3.0f);
  EXPECT_EQ(y1, 2.0f);
}

// The unit square meshed with two triangles; `bc` gives its corner nodes a condition.
void meshed_square(int bc) {
  // The diagonal a-c gets no chain, so the four chains are exactly the outer boundary of the mesh.
  int a = add_node(0, 0), b = add_node(1, 0), c = add_node(1, 1), d = add_node(0, 1);
  add_chain(a, b);
  add_chain(b, c);
  add_chain(c, d);
  add_chain(d, a);
  int se = add_se();
  add_element(1, se, {a, b, c});
  add_element(1, se, {a, c, d});
  for (int n : {a, b, c, d})
    db().nod_table.bc[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(bc);
}

TEST(BoundaryCheck, ChainsWithoutConditionsAreReported) {
  meshed_square(0);
  int ok = -1, count = 0;
  std::vector<std::int32_t> keys, codes;
  chk_boundary_chains(ok, count, keys, codes, 0);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(codes, (std::vector<std::int32_t>{-1, -1, -1, -1}));
  int flag = 0;
  test_boundary_chains(flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(control().ctrl_word_block.integer(kWordMeshComplete), 1);
  // The flag is read as well as written. Both calls report 1 for the missing conditions, but a
  // start value of 0 leaves the mesh word at 1, while -1 leaves it at 0.
  flag = -1;
  test_boundary_chains(flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(control().ctrl_word_block.integer(kWordMeshComplete), 0);
}

TEST(BoundaryCheck, ConditionsOnTheBoundaryPass) {
  meshed_square(1);
  int ok = -1, count = 0;
  std::vector<std::int32_t> keys, codes;
  chk_boundary_chains(ok, count, keys, codes, 0);
  EXPECT_EQ(ok, 1);
  int flag = 0;
  test_boundary_chains(flag);
  EXPECT_EQ(flag, 0);
}

TEST(BoundaryCheck, FixGivesOpenChainsTheZeroCondition) {
  int a = add_node(1, 1), b = add_node(2, 1), c = add_node(2, 2);
  add_chain(a, b);
  add_chain(b, c);
  add_chain(c, add_node(1, 2));
  int ok, count;
  std::vector<std::int32_t> keys, codes;
  // The last argument, 1, asks for the repair. The same call still reports 0, as it found the
  // chains without conditions, while node a has already received condition 1.
  chk_boundary_chains(ok, count, keys, codes, 1);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(db().nod_table.bc[static_cast<std::size_t>(a)], 1);
}

}  // namespace
}  // namespace ndchn_services_test
}  // namespace quelm::model
