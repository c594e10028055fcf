/*
 * Checks plane-geometry helpers against hand-computed values: polar conversion, angle unwrapping,
 * point and segment measures, and the splitting of arcs into points. Exact comparison is used
 * where a helper must return a fixed value, a tolerance where rounding enters. The arc and
 * screen-point tests also depend on state outside their arguments, the graphics window and the
 * coordinate system in control(), so they set it before the calls that need it.
 */
#include "model/geometry/coord_helpers.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "grf/grf_primitives.h"
#include "model/geometry/angle_turns.h"

namespace quelm::model {
namespace {

TEST(CartToPol, AngleLiesInTheBandUpToPlusPi) {
  struct Case {
    float x, y, r, phi;
  };
  // The second row has a true angle of -pi/4 but lies so near the origin that 0 is expected. The
  // two rows just below the negative x axis bracket the snap to +pi: 1e-5 rad above -pi is moved,
  // 1e-3 rad above it stays negative.
  const Case cases[] = {
      {0.0f, 0.0f, 0.0f, 0.0f},
      {5e-8f, -5e-8f, 7.0710678e-8f, 0.0f},
      {-1.0f, 0.0f, 1.0f, kPi},
      {-1.0f, -1e-5f, 1.0f, kPi},  // just above -pi: reported as +pi
      {-1.0f, -1e-3f, 1.0000005f, -3.1405926f},
      {0.0f, 2.0f, 2.0f, 1.5707964f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    float r, phi;
    cart_to_pol(c.x, c.y, r, phi);
    EXPECT_NEAR(r, c.r, 1e-6f);
    EXPECT_NEAR(phi, c.phi, 2e-7f);
  }
}

TEST(PolToCart, TinyAndNegativeRadiiGiveTheOrigin) {
  float x = 1, y = 1;
  pol_to_cart(-1.0f, 1.0f, x, y);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
  pol_to_cart(1e-16f, 1.0f, x, y);
  EXPECT_EQ(x, 0.0f);
  pol_to_cart(2.0f, kPi / 2, x, y);
  EXPECT_NEAR(x, 0.0f, 1e-7f);
  EXPECT_FLOAT_EQ(y, 2.0f);
  double xd, yd;
  // The cut-off of the double variant lies between these radii: 1e-17 collapses to the origin,
  // 1e-15 comes back unchanged.
  pol_to_cart_dbl(1e-17, 1.0, xd, yd);
  EXPECT_EQ(xd, 0.0);
  pol_to_cart_dbl(1e-15, 0.0, xd, yd);
  EXPECT_EQ(xd, 1e-15);
}

TEST(AngleUnits, DegreesAndRadiansUseTheSinglePrecisionPi) {
  EXPECT_FLOAT_EQ(deg_to_rad(180.0f), kPi);
  EXPECT_FLOAT_EQ(rad_to_deg(kPi), 180.0f);
  EXPECT_FLOAT_EQ(deg_to_rad(90.0f), 1.5707964f);
}

TEST(Atan2Safe, IsExactOnTheAxes) {
  EXPECT_EQ(atan2_safe(0.0f, 0.0f), 0.0f);
  EXPECT_EQ(atan2_safe(1.0f, 0.0f), 1.5707964f);
  EXPECT_EQ(atan2_safe(-1.0f, 1e-21f), -1.5707964f);
  EXPECT_EQ(atan2_safe(0.0f, -2.0f), kPi);
  EXPECT_EQ(atan2_safe(1e-21f, 3.0f), 0.0f);
  EXPECT_FLOAT_EQ(atan2_safe(1.0f, 1.0f), 0.78539819f);
  // The double variant also returns the single-precision pi on the axes, 3.14159274 rather than
  // 3.14159265.
  EXPECT_EQ(atan2_safe_dbl(0.0, -2.0), 3.1415927410125732);
  EXPECT_EQ(atan2_safe_dbl(-3.0, 0.0), -1.5707963705062866);
}

TEST(UnwrapAngles, BringsTheListOntoOneBranch) {
  struct Case {
    std::vector<float> in, out;
  };
  // The first angle is brought within one turn and keeps its sign: -7.0 + 2 pi = -0.7168. A later
  // one shifts by a turn to follow its predecessor, so 0.1 after 6.2 becomes 6.3832.
  const Case cases[] = {
      {{3.0f, -3.0f}, {3.0f, 3.2831855f}},
      {{0.1f, 0.2f}, {0.1f, 0.2f}},
      {{7.0f, 7.1f}, {0.7168145f, 0.8168145f}},
      {{-7.0f, -6.9f}, {-0.7168145f, -0.6168145f}},
      {{6.2f, 0.1f, 0.0f}, {6.2f, 6.3831855f, 6.2831855f}},
  };
  for (const Case& c : cases) {
    std::vector<float> v = c.in;
    unwrap_angles(v);
    ASSERT_EQ(v.size(), c.out.size());
    for (std::size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], c.out[i], 2e-6f);
  }
  // Nothing to compare here: the call must simply cope with a list that has no first angle.
  std::vector<float> empty;
  unwrap_angles(empty);
}

TEST(UnwrapAnglePairs, PutsThePairsIntoOneTurn) {
  struct Case {
    std::vector<float> in, out;
  };
  // A pair moves as a whole and keeps its width; in the second row only 6.5 and 6.9 lose a turn.
  const Case cases[] = {
      {{7.0f, 7.5f, 7.2f, 7.8f}, {0.7168145f, 1.2168145f, 0.9168145f, 1.5168145f}},
      {{0.1f, 0.5f, 6.5f, 6.9f}, {0.1f, 0.5f, 0.2168145f, 0.6168145f}},
      {{-7.0f, -6.5f, 0.0f, 1.0f}, {-0.7168145f, -0.2168145f, 0.0f, 1.0f}},
      {{0.5f, 1.0f, 2.0f, 3.0f}, {0.5f, 1.0f, 2.0f, 3.0f}},
  };
  for (const Case& c : cases) {
    std::vector<float> v = c.in;
    unwrap_angle_pairs(v);
    for (std::size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], c.out[i], 2e-6f);
  }
}

TEST(DistPntLine, GivesTheSquaredDistanceAndTheFoot) {
  float d2;
  std::array<float, 2> f{};
  dist_pnt_line({0, 0}, {2, 0}, {1, 3}, d2, f);
  EXPECT_FLOAT_EQ(d2, 9.0f);
  EXPECT_EQ(f, (std::array<float, 2>{1, 0}));
  dist_pnt_line({0, 0}, {2, 0}, {5, 1}, d2, f);  // the foot may lie beyond B
  EXPECT_EQ(f, (std::array<float, 2>{5, 0}));
  // With A equal to B there is no direction, so the foot is A itself and the result is 3² + 4² =
  // 25.
  dist_pnt_line({1, 1}, {1, 1}, {4, 5}, d2, f);
  EXPECT_FLOAT_EQ(d2, 25.0f);
  EXPECT_EQ(f, (std::array<float, 2>{1, 1}));
}

TEST(AngleBetweenSegments, LiesInZeroToTwoPi) {
  // From P1->P0 = (1, 0) to P3->P2 = (0, 1): a quarter turn.
  EXPECT_NEAR(angle_between_segments({1, 0, 0, 0}, {0, 0, 1, 0}), 1.5707964f, 1e-6f);
  // To (0, -1): three quarters.
  EXPECT_NEAR(angle_between_segments({1, 0, 0, 0}, {0, 0, -1, 0}), 4.712389f, 1e-6f);
  // A first segment of zero length gives 0, a second one of zero length gives pi.
  EXPECT_EQ(angle_between_segments({1, 1, 0, 0}, {2, 2, 1, 0}), 0.0f);
  EXPECT_EQ(angle_between_segments({1, 0, 3, 3}, {0, 0, 4, 4}), kPi);
}

class ArcPoints : public testing::Test {
 protected:
  void window(float half) { grf::g_window(-half, half, -half, half); }
  int arc(float x0, float y0, float x1, float y1, int nmax) {
    // The arrays carry the end points in and the polyline out, so they are refilled for each call;
    // 64 is also the largest nmax the tests pass.
    xs.assign(64, 0.0f);
    ys.assign(64, 0.0f);
    xs[0] = x0;
    ys[0] = y0;
    xs[1] = x1;
    ys[1] = y1;
    return calc_arc_points(nmax, xs, ys);
  }
  std::vector<float> xs, ys;
};

TEST_F(ArcPoints, QuarterCircleBecomesPointsAboutAFiftiethRadianApart) {
  window(0.2f);
  int n = arc(0.1f, 0.0f, 0.0f, 0.1f, 64);
  // 31 points make 30 steps of 1.5708 / 30, about 0.052 rad.
  ASSERT_EQ(n, 31);
  EXPECT_EQ(xs[0], 0.1f);
  EXPECT_EQ(xs[30], 0.0f);  // the end points come back exactly
  EXPECT_EQ(ys[30], 0.1f);
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(std::hypot(xs[static_cast<std::size_t>(i)], ys[static_cast<std::size_t>(i)]), 0.1f,
                1e-6f);
  }
  // nmax caps the count, here below the 31 points the arc would otherwise get.
  EXPECT_EQ(arc(0.1f, 0.0f, 0.0f, 0.1f, 10), 10);
}

TEST_F(ArcPoints, StayStraightNearTheOriginOnScreenOrForDifferentRadiiOrSmallAngles) {
  window(5.0f);
  EXPECT_EQ(arc(0.1f, 0.0f, 0.0f, 0.1f, 64), 2);
  // Back to the window in which the quarter circle is split, so the results of 2 below come from
  // the end points alone.
  window(0.2f);
  EXPECT_EQ(arc(0.1f, 0.0f, 0.0f, 0.2f, 64), 2);
  EXPECT_EQ(arc(0.0f, 0.0f, 0.0f, 0.1f, 64), 2);
  EXPECT_EQ(arc(0.1f, 0.0f, 0.0995f, 0.00998f, 64), 2);  // 0.1 rad
}

TEST_F(ArcPoints, SegmentLengthFollowsTheArcOnlyInThePolarSystem) {
  window(0.2f);
  control().coord_system = kCoordCartesian;
  // The chord is 0.1 * sqrt(2); the polar result below is the arc, 0.1 * pi / 2.
  EXPECT_NEAR(calc_seg_length({0.1f, 0.0f}, {0.0f, 0.1f}), 0.14142136f, 1e-6f);
  control().coord_system = kCoordPolar;
  EXPECT_NEAR(calc_seg_length({0.1f, 0.0f}, {0.0f, 0.1f}), 0.1571f, 1e-4f);
}

TEST(SameScreenPoint, ComparesNormalisedDistanceToTheOrigin) {
  grf::g_window(-1.0f, 1.0f, -1.0f, 1.0f);
  EXPECT_EQ(same_screen_pnt(0.04f, 0.0f), 1);
  EXPECT_EQ(same_screen_pnt(0.06f, 0.0f), 0);
}

}  // namespace
}  // namespace quelm::model
