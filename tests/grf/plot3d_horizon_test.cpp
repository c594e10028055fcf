// The helpers of the 3-D plots: the closed range and the horizon per column.
#include "grf/plot3d_horizon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace quelm::grf {
namespace plot3d_horizon_test {

// Bounds given in descending order are not swapped, so 1.5 is outside 2 .. 1. The comparison is
// strict and asks whether the second argument exceeds the first.
TEST(Plot3dHelpers, RangeIncludesBothEnds) {
  EXPECT_TRUE(in_range(1.0f, 1.0f, 2.0f));
  EXPECT_TRUE(in_range(2.0f, 1.0f, 2.0f));
  EXPECT_FALSE(in_range(2.0001f, 1.0f, 2.0f));
  EXPECT_FALSE(in_range(1.5f, 2.0f, 1.0f));
  EXPECT_TRUE(is_greater(1.0f, 2.0f));
  EXPECT_FALSE(is_greater(2.0f, 2.0f));
}

TEST(Plot3dHelpers, HorizonColumnIsTruncatedTowardZeroFromMinusOneThousand) {
  struct Case {
    float column;
    std::size_t element;  // the column -1000 + element
  };
  // Truncation comes before the offset of 1000: -3.7 becomes -3 and lands on 997, where rounding
  // down would give 996. The 2001 elements cover -1000 to 1000, so 1000.5 still reaches the last
  // one.
  const Case cases[] = {{-3.7f, 997}, {3.7f, 1003}, {-0.9f, 1000}, {-1000.0f, 0}, {1000.5f, 2000}};
  for (const Case& c : cases) {
    std::vector<float> lower(2001, 0.0f), upper(2001, 0.0f);
    horizon_update(c.column, 5.0f, lower, upper);
    horizon_update(c.column, -2.0f, lower, upper);
    horizon_update(c.column, 3.0f, lower, upper);  // between both horizons: no change
    // Checking every element also catches a write to a neighbouring column.
    for (std::size_t i = 0; i < upper.size(); ++i) {
      EXPECT_EQ(upper[i], i == c.element ? 5.0f : 0.0f) << c.column << " " << i;
      EXPECT_EQ(lower[i], i == c.element ? -2.0f : 0.0f) << c.column << " " << i;
    }
  }
}

TEST(Plot3dHelpers, ColumnsOutsideTheHorizonChangeNothing) {
  std::vector<float> lower(2001, 0.0f), upper(2001, 0.0f);
  // The range has to be tested before the conversion to an integer, which is undefined in C++ for
  // NaN, infinities and values as large as 1e30.
  for (float column : {-1001.0f, 1001.0f, 1.0e30f, -1.0e30f, NAN, INFINITY}) {
    horizon_update(column, 5.0f, lower, upper);
    horizon_update(column, -5.0f, lower, upper);
  }
  EXPECT_EQ(upper, std::vector<float>(2001, 0.0f));
  EXPECT_EQ(lower, std::vector<float>(2001, 0.0f));
}

}  // namespace plot3d_horizon_test
}  // namespace quelm::grf
