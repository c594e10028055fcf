// The table interpolation of the remanence functions and the motor characteristics.
#include "model/geometry/interp_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace quelm::model {
namespace {

TEST(InterpTableTest, InterpolatesInsideAndFollowsTheEndRules) {
  struct Case {
    std::vector<float> x, y;
    float q, expected;
  };
  const Case cases[] = {
      {{1.0f}, {7.0f}, 1.0f, 1.0f},                           // one point: 1.0
      {{0.0f, 1.0f, 2.0f}, {0.0f, 2.0f, 4.0f}, -1.0f, 1.0f},  // below the first abscissa
      {{0.0f, 1.0f, 2.0f}, {0.0f, 2.0f, 4.0f}, 0.5f, 1.0f},   // inside
      {{0.0f, 1.0f, 2.0f}, {0.0f, 2.0f, 4.0f}, 3.0f, 6.0f},   // steep end: proportional
      {{0.0f, 1.0f, 2.0f}, {0.0f, 2.0f, 2.1f}, 3.0f, 2.1f},   // flat end: saturated
      {{0.0f, 1.0f, 2.0f}, {0.0f, 2.0f, 4.0f}, 2.0f, 4.0f},   // at the last: end rule (2 x 2)
      {{0.0f, 1.0f, 2.0f}, {0.0f, 2.0f, 2.1f}, 2.0f, 2.1f},
      {{-2.0f, 0.0f, 2.0f}, {5.0f, 0.0f, 5.0f}, -1.0f, 2.5f},  // negative query folded
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(interp_table(c.x, c.y, c.q), c.expected) << c.q;
  }
}

}  // namespace
}  // namespace quelm::model
