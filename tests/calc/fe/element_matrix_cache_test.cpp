// The first-pass element matrices kept between the solutions of a multi-position run: an
// element gets its kept matrix only while every input of its integration is the same.
#include "calc/fe/element_matrix_cache.h"

#include <gtest/gtest.h>

#include <array>

#include "base/control_state.h"

namespace quelm::calc {
namespace element_matrix_cache_test {

TEST(ElementMatrixCache, ReusesAMatrixOnlyForTheSameInputs) {
  std::array<float, 3> x{0.0f, 1.0f, 0.0f}, y{0.0f, 0.0f, 1.0f};
  const EleMatrixInputs in{1, 3, kCoordCartesian, x.data(), y.data(), 0.5f, 0.0f, 0.0f, 2.0f, false};
  EleSystem formed;
  ASSERT_TRUE(ele_matrix_linear(1, 3, x.data(), y.data(), 0.5f, 0.0f, 0.0f, 2.0f, false,
                                kCoordCartesian, formed).ok());
  ElementMatrixCache cache;
  EleSystem got;
  EXPECT_FALSE(cache.reuse(7, in, got));  // nothing kept yet
  cache.keep(7, in, formed);
  ASSERT_TRUE(cache.reuse(7, in, got));
  EXPECT_EQ(got.n, formed.n);
  for (int r = 0; r < formed.n; ++r) {
    EXPECT_EQ(got.q[static_cast<std::size_t>(r)], formed.q[static_cast<std::size_t>(r)]);
    for (int c = 0; c <= r; ++c) EXPECT_EQ(got.s[ele_idx(r, c)], formed.s[ele_idx(r, c)]);
  }
  // A moved node, another current density or another element key: formed anew.
  std::array<float, 3> moved = x;
  moved[1] = 1.0001f;
  EleMatrixInputs changed = in;
  changed.x = moved.data();
  EXPECT_FALSE(cache.reuse(7, changed, got));
  changed = in;
  changed.j = 3.0f;
  EXPECT_FALSE(cache.reuse(7, changed, got));
  EXPECT_FALSE(cache.reuse(8, in, got));
  EXPECT_EQ(cache.reused(), 1);
  EXPECT_EQ(cache.formed(), 1);
}

}  // namespace element_matrix_cache_test
}  // namespace quelm::calc
