// The overlap test of node chains after moved nodes.
#include "model/chains/ndchn_cross_check.h"

#include <gtest/gtest.h>

#include "base/program_state.h"
#include "model/db_test_helpers.h"

namespace quelm::model {
namespace ndchn_cross_check_test {

struct Segment {
  float x1, y1, x2, y2;
};

TEST(NdchnCrossCheck, OnlyChainsThatCrossInsideBothCount) {
  struct Case {
    const char* what;
    Segment first, second;
    bool shared_end;  // the second chain starts at the end node of the first
    int flag;
  } cases[] = {
      {"crossing diagonals", {0, 0, 1, 1}, {0, 1, 1, 0}, false, 0},
      {"touching at a shared end", {0, 0, 1, 1}, {1, 1, 2, 0}, true, 1},
      {"a shared end, the chains folded back over each other", {0, 0, 1, 1}, {1, 1, 0, 0.5f}, true,
       1},
      {"disjoint boxes", {0, 0, 1, 1}, {2, 0, 3, 1}, false, 1},
      {"boxes overlapping, the chains apart", {0, 0, 1, 1}, {0.6f, 0.1f, 1, 0.5f}, false, 1},
      {"an end on the other chain without a shared node", {0, 0, 2, 0}, {1, 0, 1, 1}, false, 1},
      {"a nearly touching crossing", {0, 0, 2, 0}, {1, -0.001f, 1, 1}, false, 0},
  };
  for (const Case& c : cases) {
    reset_state();
    const int a = test::add_node(c.first.x1, c.first.y1);
    const int b = test::add_node(c.first.x2, c.first.y2);
    test::add_chain(a, b);
    const int s = c.shared_end ? b : test::add_node(c.second.x1, c.second.y1);
    test::add_chain(s, test::add_node(c.second.x2, c.second.y2));
    EXPECT_EQ(check_ndchn_crossing(), c.flag) << c.what;
  }
}

TEST(NdchnCrossCheck, ACrossingAmongManyChainsIsFound) {
  reset_state();
  // Twenty parallel chains, then one short chain across the lowest of them only.
  for (int i = 0; i < 20; ++i) {
    const float y = 0.01f * static_cast<float>(i);
    test::add_chain(test::add_node(0.0f, y), test::add_node(1.0f, y));
  }
  EXPECT_EQ(check_ndchn_crossing(), 1);
  test::add_chain(test::add_node(0.5f, -0.005f), test::add_node(0.5f, 0.005f));
  EXPECT_EQ(check_ndchn_crossing(), 0);
}

}  // namespace ndchn_cross_check_test
}  // namespace quelm::model
