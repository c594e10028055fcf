// Angles brought into one turn, and a step in polar form.
#include "model/geometry/angle_turns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace quelm::model {
namespace {

constexpr float kTwoPi = 6.2831855f;

TEST(AngleReduction, IntoOneTurn) {
  const std::pair<float, float> cases[] = {
      {-0.1f, kTwoPi - 0.1f}, {7.0f, 7.0f - kTwoPi}, {kTwoPi, 0.0f}, {0.3f, 0.3f}};
  for (auto [in, out] : cases) {
    float a = in;
    EXPECT_FLOAT_EQ(norm_angle_2pi(a), out) << in;
    EXPECT_FLOAT_EQ(a, out);
  }
}

TEST(AngleReduction, FromALowerBoundBothEndsIncluded) {
  struct Case {
    float angle, lower, out;
  };
  const Case cases[] = {{0.5f, 1.0f, 0.5f + kTwoPi},
                        {7.0f, -1.0f, 7.0f - kTwoPi},
                        {0.5f, 0.5f - kTwoPi, 0.5f},
                        {0.5f, -20.0f, 0.5f - 3.0f * kTwoPi}};
  for (const Case& c : cases) {
    float a = c.angle;
    EXPECT_NEAR(norm_angle_from(a, c.lower), c.out, 2e-6f) << c.angle << " " << c.lower;
  }
  float huge = 0.5f;
  const float r = norm_angle_from(huge, 1e30f);  // ends, whatever it can do at that size
  EXPECT_TRUE(std::isfinite(r));
}

// Directions apart the short way round, whichever turn each is given in: the end of a sector
// past pi (-3.05) lies 0.09 from pi, not 6.19.
TEST(AngleReduction, DirectionsApartTheShortWayRound) {
  struct Case {
    float a, b, apart;
  };
  const Case cases[] = {{3.1415927f, -3.05f, 0.0915927f}, {0.1f, -0.1f, 0.2f},
                        {0.0f, kTwoPi, 0.0f},            {1.0f, 1.0f + 3.0f * kTwoPi, 0.0f},
                        {0.0f, 3.0f, 3.0f},              {0.0f, 3.5f, kTwoPi - 3.5f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(angle_apart(c.a, c.b), c.apart, 3e-6f) << c.a << " " << c.b;
    EXPECT_NEAR(angle_apart(c.b, c.a), c.apart, 3e-6f) << c.b << " " << c.a;
  }
}

TEST(PolarSum, AddsAVectorInAnAbsoluteDirection) {
  float radius, angle;
  EXPECT_FLOAT_EQ(add_polar(radius, angle, 1.0f, 0.0f, 1.0f, 1.5707964f), 1.4142135f);
  EXPECT_FLOAT_EQ(radius, 1.4142135f);
  EXPECT_FLOAT_EQ(angle, 0.78539819f);
}

}  // namespace
}  // namespace quelm::model
