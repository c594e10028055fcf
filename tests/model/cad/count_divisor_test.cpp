// The symmetry factor of a machine model from its slot and pole counts.
#include "model/cad/count_divisor.h"

#include <gtest/gtest.h>

#include <vector>

namespace quelm::model {
namespace count_divisor_test {

TEST(GcdOfCounts, LargestDivisorOfEveryEntry) {
  struct Case {
    std::vector<int> counts;
    int divisor;
  };
  const Case cases[] = {
      {{36, 48, 12, 8}, 4}, {{36, 48, 12}, 12}, {{12, 18}, 6}, {{48, 32, 16, 10}, 2},
      {{5, 7}, 1},          {{7}, 7},           {{0, 12}, -1}, {{36, 0, 12, 8}, -1},
      {{}, 1},              {{-6, 12}, 6},      {{3, -3}, 3},
      // No positive entry: the trial stops at 1.
      {{-6, -12}, 1},
      // 36 stator slots, 28 rotor slots, no yoke slots (the rotor's count), 4 poles.
      {{36, 28, 28, 4}, 4},
      // 48 / 40 slots, 6 poles: two sectors of 3 poles each.
      {{48, 40, 40, 6}, 2},
      // Counts at the integer limit (a script value beyond it is read as the limit).
      {{2147483647, 2147483647}, 2147483647},
      {{2147483646, 1073741823, -1073741823}, 1073741823},
      {{-2147483647 - 1, 1073741824}, 1073741824},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.counts));
    EXPECT_EQ(gcd_of_counts(c.counts), c.divisor);
  }
}

}  // namespace count_divisor_test
}  // namespace quelm::model
