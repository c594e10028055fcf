// The element-matrix scratch file: elements written in order come back in order.
#include <gtest/gtest.h>

#include <array>

#include "io/elemat_file.h"

namespace quelm::io {
namespace {

TEST(ElematScratch, ElementsComeBackInOrderWithTheirLowerTriangles) {
  rewind_elemat(true);
  std::array<float, 81> s{};
  for (int c = 0; c < 9; ++c)
    for (int r = 0; r < 9; ++r) s[c * 9 + r] = static_cast<float>(10 * r + c);
  const float q6[6] = {1, 2, 3, 4, 5, 6};
  const float q8[8] = {8, 7, 6, 5, 4, 3, 2, 1};
  save_elemat(6, s.data(), q6);
  save_elemat(8, s.data(), q8);
  rewind_elemat(false);

  std::array<float, 81> back;
  back.fill(-1.0f);
  float q[9] = {};
  int n = -1;
  rest_elemat(n, back.data(), q);
  ASSERT_EQ(n, 6);
  EXPECT_EQ(q[5], 6.0f);
  EXPECT_EQ(back[0 * 9 + 5], 50.0f);   // S(6, 1)
  EXPECT_EQ(back[5 * 9 + 5], 55.0f);   // S(6, 6)
  EXPECT_EQ(back[5 * 9 + 0], -1.0f);   // the upper triangle is left as it was
  rest_elemat(n, back.data(), q);
  ASSERT_EQ(n, 8);
  EXPECT_EQ(q[0], 8.0f);
  rest_elemat(n, back.data(), q);
  EXPECT_EQ(n, 0);  // past the last element
}

TEST(ElematScratch, RewindWithTruncationStartsAnEmptyFile) {
  const float s[81] = {};
  const float q[3] = {1, 2, 3};
  save_elemat(3, s, q);
  rewind_elemat(true);
  float back[81], qb[9];
  int n = -1;
  rest_elemat(n, back, qb);
  EXPECT_EQ(n, 0);
}

}  // namespace
}  // namespace quelm::io
