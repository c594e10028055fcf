/*
 * Checks the two pole outline generators, a circular arc and an inverse-cosine curve, by putting
 * their polar points back into the curve's own equation. Both outlines start on the rotor radius
 * at the angle pi/2 - hp and run towards the magnet axis, which is the y axis.
 */
#include "model/templates/pole_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace quelm::model {
namespace pole_surface_test {

constexpr double kPi = std::numbers::pi;

double px(const PoleSurface& s, std::size_t i) { return s.r[i] * std::cos(s.phi[i]); }
double py(const PoleSurface& s, std::size_t i) { return s.r[i] * std::sin(s.phi[i]); }

TEST(PoleSurfaceArc, RunsOnItsCircleFromTheRotorSurfaceToTheOpening) {
  struct Case {
    double rai;
    double half_w;
  };
  const double r2 = 0.05;
  const double hp = kPi / 8.0;
  const double step = 0.5 * kPi / 180.0;
  const Case cases[] = {{0.05, 0.002}, {0.03, 0.002}, {0.02, 0.0}, {0.0499, 0.004}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rai);
    const PoleSurface s = pole_surface_arc(r2, c.rai, hp, step, c.half_w);
    ASSERT_TRUE(s.ok);
    ASSERT_GE(s.r.size(), 2u);
    EXPECT_NEAR(s.r.front(), r2, 1e-12);
    EXPECT_NEAR(s.phi.front(), kPi / 2.0 - hp, 1e-12);
    // The arc's centre lies on the ray of the start point, r2 - rai from the origin, so the arc
    // touches the rotor circle from inside: 20 mm + 30 mm = 50 mm in the second case.
    const double mx = std::sin(hp) * (r2 - c.rai);
    const double my = std::cos(hp) * (r2 - c.rai);
    for (std::size_t i = 0; i < s.r.size(); ++i) {
      EXPECT_NEAR(std::hypot(px(s, i) - mx, py(s, i) - my), c.rai, 1e-9) << i;
      if (i > 0) {
        EXPECT_LT(px(s, i), px(s, i - 1)) << "x falls towards the magnet axis";
      }
    }
    EXPECT_NEAR(s.x2, c.half_w, 1e-12);
    EXPECT_NEAR(px(s, s.r.size() - 1), c.half_w, 1e-9);
  }
}

TEST(PoleSurfaceArc, ConcentricWhenTheRadiusIsTheRotorRadius) {
  const PoleSurface s = pole_surface_arc(0.05, 0.05, kPi / 6.0, 0.01, 0.003);
  ASSERT_TRUE(s.ok);
  for (double r : s.r) EXPECT_NEAR(r, 0.05, 1e-12);
}

TEST(PoleSurfaceArc, RefusesAnArcThatNeverReachesTheOpening) {
  // A small arc far out on the pole centre line cannot come back to x = 1 mm.
  EXPECT_FALSE(pole_surface_arc(0.05, 0.002, kPi / 4.0, 0.01, 0.001).ok);
  // A zero step is refused even though this arc would reach the opening: its centre is at x = 14.1
  // mm, within the 30 mm radius.
  EXPECT_FALSE(pole_surface_arc(0.05, 0.03, kPi / 4.0, 0.0, 0.001).ok);
  EXPECT_FALSE(pole_surface_arc(0.05, 0.06, kPi / 4.0, 0.01, 0.001).ok);
}

TEST(PoleSurfaceInverseCos, FollowsTheCurveAndEndsOnTheEndRadius) {
  const double r2 = 0.05, g = 0.001, hp = kPi / 8.0, r_end = 0.047;
  const PoleSurface s = pole_surface_inverse_cos(r2, g, hp, 0.5 * kPi / 180.0, r_end);
  ASSERT_TRUE(s.ok);
  ASSERT_GE(s.r.size(), 3u);
  EXPECT_NEAR(s.r.front(), r2, 1e-12);
  for (std::size_t i = 1; i + 1 < s.r.size(); ++i) {
    const double d = s.phi[i] - (kPi / 2.0 - hp);
    // With these numbers the curve meets r_end where the cosine is 0.001 / 0.004 = 0.25, about
    // 0.84 of hp, so it ends before the magnet axis, where the cosine vanishes.
    EXPECT_NEAR(s.r[i], r2 + g - g / std::cos(kPi * d / (2.0 * hp)), 1e-12);
    EXPECT_GT(s.r[i], r_end);
    const double chord = std::hypot(px(s, i) - px(s, i - 1), py(s, i) - py(s, i - 1));
    // The angle step alone cannot keep this bound: near the end the radius falls about 0.54 mm per
    // half degree, more than g / 2.
    EXPECT_LE(chord, 1.02 * g / 2.0 + 1e-12);
  }
  EXPECT_NEAR(s.r.back(), r_end, 1e-12);
  EXPECT_LT(s.phi.back(), kPi / 2.0);
  EXPECT_NEAR(std::hypot(s.x2, s.y2), r_end, 1e-12);
  EXPECT_FALSE(pole_surface_inverse_cos(r2, g, hp, 0.01, r2).ok);
  // With g zero the curve stays at r2 and cannot come down to r_end.
  EXPECT_FALSE(pole_surface_inverse_cos(r2, 0.0, hp, 0.01, r_end).ok);
}

}  // namespace pole_surface_test
}  // namespace quelm::model
