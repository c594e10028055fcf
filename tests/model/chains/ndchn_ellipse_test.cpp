#include "model/chains/ndchn_ellipse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/geometry/fillet_center.h"
#include "model/ndchn_test_helpers.h"

namespace quelm::model {
namespace {

using test::node_coords;

void expect_points(const std::vector<std::array<float, 2>>& expected, float tol = 1e-5f) {
  auto got = node_coords();
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, expected[i][0], tol) << i;
    EXPECT_NEAR(got[i].y, expected[i][1], tol) << i;
  }
}

TEST(EllipseChain, CircleSamplesBetweenStartAndEnd) {
  EXPECT_EQ(ndchn_ellipse_arc(0, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0.5f, 0, 0, 8), 0);
  // The sample at (0, 0.5) lies exactly in E's direction and takes its place.
  expect_points({{0.5f, 0.0f}, {0.25f, 0.4330127f}, {0.0f, 0.5f}});
}

TEST(EllipseChain, OddSampleCountMirrorsTheUpperSamples) {
  // n = 5, a = 0.5: upper samples at x = 0.5, 0.1, -0.3; lower ones at -0.3 and 0.1. S just
  // above the x axis and E just below it take in every sample but the first.
  EXPECT_EQ(ndchn_ellipse_arc(0, 0, 0.5f, 0.5f, 0.5f, 0.001f, 0.5f, -0.001f, 0, 0, 5), 0);
  auto p = node_coords();
  ASSERT_EQ(p.size(), 6u);
  const float xs[] = {0.5f, 0.1f, -0.3f, -0.3f, 0.1f, 0.5f};
  for (std::size_t i = 0; i < p.size(); ++i) EXPECT_NEAR(p[i].x, xs[i], 1e-6f) << i;
  EXPECT_GT(p[2].y, 0.0f);
  EXPECT_LT(p[3].y, 0.0f);
}

TEST(EllipseChain, EndBeforeStartRunsNearlyAllTheWayRound) {
  // E at -45 degrees, S at 0: counter-clockwise from S round to E.
  ndchn_ellipse_arc(0, 0, 0.5f, 0.5f, 0.5f, 0, 0.35355339f, -0.35355339f, 0, 0, 8);
  EXPECT_EQ(get_numnd(), 9);  // the sample at S, seven samples, E
}

TEST(EllipseChain, TiltTurnsTheEllipseAboutItsCentre) {
  // a = 0.4 along its own x axis, turned a quarter: its lower right samples come to lie
  // between S at 0 degrees and E at 90 degrees; the sample (0.4, 0) comes to E.
  ndchn_ellipse_arc(0, 0, 0.4f, 0.2f, 0.2f, 0, 0, 0.4f, 0, 1.5707964f, 8);
  EXPECT_EQ(get_numnd(), 3);  // the sample (0, -0.2) comes onto S
  EXPECT_NE(test::node_at(0.0f, 0.4f), 0);
  auto p = node_coords();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_NEAR(p[1].x, 0.17320508f, 1e-5f);  // the sample (0.2, -0.173) turned
  EXPECT_NEAR(p[1].y, 0.2f, 1e-5f);
}

TEST(EllipseChain, AngleTurnsAboutTheOriginNotTheCentre) {
  ndchn_ellipse_arc(0.5f, 0, 0.2f, 0.2f, 0.7f, 0, 0.5f, 0.2f, 1.5707964f, 0, 8);
  expect_points({{0.0f, 0.7f}, {-0.1732051f, 0.6f}, {-0.2f, 0.5f}});
}

TEST(EllipseChain, TooManySamplesAreRefused) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(ndchn_ellipse_arc(0, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0.5f, 0, 0, 999), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("at most 998 ellipse samples"),
            std::string::npos);
  EXPECT_EQ(get_numnd(), 0);
}

TEST(FilletCentre, LeftTurnIsRoundedOnTheLeft) {
  // Points q .. q + 4 with q = 2; S1 from (0, 0) to (1, 0), S2 from (1, 0) to (1, 1).
  std::vector<float> x{9, 9, 0, 1, 1, 1}, y{9, 9, 0, 0, 0, 1};
  std::vector<float> xc(3, 0.0f), yc(3, 0.0f);
  EXPECT_EQ(calc_fillet_center(x, y, 0.1f, 2, xc, yc, 2, 1), 0);
  EXPECT_NEAR(xc[1], 0.9f, 1e-6f);
  EXPECT_NEAR(yc[1], 0.1f, 1e-6f);
  EXPECT_NEAR(x[3], 0.9f, 1e-6f);  // point q + 2
  EXPECT_NEAR(y[3], 0.0f, 1e-6f);
  EXPECT_NEAR(x[4], 1.0f, 1e-6f);  // point q + 3
  EXPECT_NEAR(y[4], 0.1f, 1e-6f);
}

TEST(FilletCentre, RightSideZeroRadiusAndParallelSegmentsMoveNothing) {
  struct Case {
    std::vector<float> x, y;
    float d;
    int side;
  };
  const Case cases[] = {
      {{9, 0, 1, 1, 1}, {9, 0, 0, 0, 1}, 0.1f, 0},  // offsets y = -0.1 and x = 1.1 do not meet
      {{9, 0, 1, 1, 1}, {9, 0, 0, 0, 1}, 0.0f, 1},
      {{9, 0, 1, 1, 2}, {9, 0, 0, 1, 1}, 0.1f, 1},  // parallel
  };
  for (const Case& c : cases) {
    std::vector<float> x = c.x, y = c.y, xc{5.0f}, yc{5.0f};
    EXPECT_EQ(calc_fillet_center(x, y, c.d, 1, xc, yc, 1, c.side), 1);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(xc[0], 5.0f);
  }
}

}  // namespace
}  // namespace quelm::model
