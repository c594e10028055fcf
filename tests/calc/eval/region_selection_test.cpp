// The kept region selection and the list of superelements that hold elements.
#include "calc/eval/eval_state.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "model/db/db_elements.h"

namespace quelm::calc {
namespace region_selection_test {

// Stores an element under the next free key; its superelement is the one value the tests vary.
void element_of(int se) {
  int k = 0;
  model::nxt_ekey(k);
  model::writ_ele(k, 1, se, 1.0f, 1.0f, 0.0f, 0.0f);
}

TEST(RegionSelectionMemory, StartsAtZeroAndKeepsArgumentsOneToFiveAndEight) {
  std::array<int, 6> v{9, 9, 9, 9, 9, 9};
  get_region_sel_param(v[0], v[1], v[2], v[3], v[4], v[5]);
  EXPECT_EQ(v, (std::array<int, 6>{}));

  // Eight values go in and six come out: the sixth and seventh, 66 and 77, are not handed back.
  set_region_sel_param(1, 3, 17, -4, 5, 66, 77, 8);
  get_region_sel_param(v[0], v[1], v[2], v[3], v[4], v[5]);
  EXPECT_EQ(v, (std::array<int, 6>{1, 3, 17, -4, 5, 8}));
}

TEST(MeshedSuperelements, DistinctPositiveKeysInTheOrderOfFirstAppearance) {
  // Dropping 0 and -2 and the second 7 and 3 leaves 7, 3, 5; the entries behind the count keep
  // their -1.
  for (int se : {7, 0, 3, -2, 7, 5, 3}) element_of(se);  // 0: none, -2: infinite layer
  std::vector<std::int32_t> keys(10, -1);
  int count = -1;
  get_meshed_se_keys(count, keys);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(std::vector<std::int32_t>(keys.begin(), keys.begin() + 3),
            (std::vector<std::int32_t>{7, 3, 5}));
  EXPECT_EQ(keys[3], -1);

  std::vector<std::int32_t> two(2, 0);  // a short list stops when it is full
  get_meshed_se_keys(count, two);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(two, (std::vector<std::int32_t>{7, 3}));
}

TEST(MeshedSuperelements, WithoutElementsNothingIsTouched) {
  std::vector<std::int32_t> keys(3, 42);
  // The count is left at 99 as well, so a caller that may meet an empty model has to set it before
  // the call.
  int count = 99;
  get_meshed_se_keys(count, keys);
  EXPECT_EQ(count, 99);
  EXPECT_EQ(keys, (std::vector<std::int32_t>(3, 42)));
}

}  // namespace region_selection_test
}  // namespace quelm::calc
