/*
 * Checks where a point lies relative to a loop of nodes, either listed by the caller or found from
 * the chains around the point. The result gives the position, and the separate status tells
 * whether a loop was available. That matters because kNodeLoopOn is also returned when there is no
 * polygon.
 */
#include "model/regions/point_in_node_loop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/db_test_helpers.h"

namespace quelm::model {
namespace node_loop_test {

TEST(PointInNodeLoop, PlacesAPointAgainstTheListedNodes) {
  const std::vector<std::int32_t> square{
      test::add_node(0.0f, 0.0f), test::add_node(1.0f, 0.0f), test::add_node(1.0f, 1.0f),
      test::add_node(0.0f, 1.0f)};
  struct Case {
    const char* what;
    float x, y;
    std::vector<std::int32_t> nodes;
    int result;
  };
  const Case cases[] = {
      {"inside", 0.5f, 0.5f, square, kNodeLoopInside},
      {"on an edge", 1.0f, 0.5f, square, kNodeLoopOn},
      {"outside", 1.5f, 0.5f, square, kNodeLoopOutside},
      {"closed list, outside", 1.5f, 0.5f, {square[0], square[1], square[2], square[3], square[0]},
       kNodeLoopOutside},
      {"a single node is no polygon", 5.0f, 5.0f, {square[0]}, kNodeLoopOn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts at -1 so that a status left unwritten fails the check.
    int status = -1;
    EXPECT_EQ(pnt_in_node_loop(c.x, c.y, c.nodes, status), c.result);
    EXPECT_EQ(status, 0);
  }
}

TEST(PointInNodeLoop, WithoutAListTheChainLoopAroundThePointIsUsed) {
  const int a = test::add_node(0.0f, 0.0f), b = test::add_node(1.0f, 0.0f),
            c = test::add_node(1.0f, 1.0f), d = test::add_node(0.0f, 1.0f);
  int status = -1;
  // No chains: no loop, the status tells.
  EXPECT_EQ(pnt_in_node_loop(0.5f, 0.5f, {}, status), kNodeLoopOn);
  // Only the status separates this result from a point really on the loop.
  EXPECT_NE(status, 0);
  test::add_chain(a, b);
  test::add_chain(b, c);
  test::add_chain(c, d);
  test::add_chain(d, a);
  EXPECT_EQ(pnt_in_node_loop(0.5f, 0.5f, {}, status), kNodeLoopInside);
  EXPECT_EQ(status, 0);
}

}  // namespace node_loop_test
}  // namespace quelm::model
