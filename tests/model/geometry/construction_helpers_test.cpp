#include "model/geometry/construction_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/db/db_nodes.h"
#include "model/db_test_helpers.h"

namespace quelm::model {
namespace {

TEST(TangentPoints, FromAPointOutsideTheCircle) {
  float ax, ay, bx, by;
  EXPECT_EQ(circle_tangent_points(2, 1, 1, 0, 0, ax, ay, bx, by), 0);
  EXPECT_NEAR(ax, 0.8f, 1e-6f);
  EXPECT_NEAR(ay, -0.6f, 1e-6f);
  EXPECT_NEAR(bx, 0.0f, 1e-6f);
  EXPECT_NEAR(by, 1.0f, 1e-6f);
}

TEST(TangentPoints, SameHeightOrInsideGivesFlagOne) {
  float ax = 7, ay = 7, bx = 7, by = 7;
  EXPECT_EQ(circle_tangent_points(2, 0, 1, 0, 0, ax, ay, bx, by), 1);
  EXPECT_EQ(circle_tangent_points(0.5f, 0.5f, 1, 0, 0, ax, ay, bx, by), 1);
  EXPECT_EQ(ax, 7.0f);  // nothing written
}

TEST(CircleThroughPoints, CentreAndRadiusOrTheCollinearFallback) {
  float r, xc, yc;
  EXPECT_EQ(circle_three_pts(0, 1, 1, 0, 0, -1, r, xc, yc), 0);
  EXPECT_NEAR(xc, 0.0f, 1e-6f);
  EXPECT_NEAR(yc, 0.0f, 1e-6f);
  EXPECT_NEAR(r, 1.0f, 1e-6f);
  EXPECT_EQ(circle_three_pts(0, 0, 1, 1, 2, 2, r, xc, yc), 1);
  EXPECT_EQ(xc, 1.0f);
  EXPECT_EQ(yc, 1.0f);
  EXPECT_EQ(r, 0.0f);
  // A chord parallel to the x axis (a zero slope difference in the bisector form).
  EXPECT_EQ(circle_center_three_pts(-1, 0, 1, 0, 0, 1, xc, yc), 0);
  EXPECT_NEAR(xc, 0.0f, 1e-6f);
  EXPECT_NEAR(yc, 0.0f, 1e-6f);
  EXPECT_FALSE(std::isnan(xc));
}

TEST(CircleThroughTwoPoints, CentreOnTheGivenAxis) {
  float r, xc, yc;
  // Through (1, 0) and (0, 1), centre on the line from (1, 0) towards (-1, 0): the origin.
  EXPECT_EQ(circle_two_pts_axis(1, 0, 0, 1, -1, 0, r, xc, yc), 0);
  EXPECT_NEAR(xc, 0.0f, 1e-6f);
  EXPECT_NEAR(yc, 0.0f, 1e-6f);
  EXPECT_NEAR(r, 1.0f, 1e-6f);
  // The axis perpendicular to the chord: no centre, no division by zero.
  EXPECT_EQ(circle_two_pts_axis(0, 0, 1, 0, 0, 1, r, xc, yc), 1);
  EXPECT_EQ(xc, 0.0f);
  EXPECT_EQ(r, 0.0f);
}

TEST(RoundCorner, FilletOnTheLeftOfALeftTurn) {
  float t1x, t1y, t2x, t2y, cx, cy;
  EXPECT_EQ(round_corner(0, -1, 0, 0, -1, 0, 0.2f, t1x, t1y, t2x, t2y, cx, cy), 0);
  EXPECT_NEAR(cx, -0.2f, 1e-6f);
  EXPECT_NEAR(cy, -0.2f, 1e-6f);
  EXPECT_NEAR(t1x, 0.0f, 1e-6f);
  EXPECT_NEAR(t1y, -0.2f, 1e-6f);
  EXPECT_NEAR(t2x, -0.2f, 1e-6f);
  EXPECT_NEAR(t2y, 0.0f, 1e-6f);
}

TEST(RoundCorner, TinyRadiusAndParallelSegmentsGiveTheCorner) {
  float t1x, t1y, t2x, t2y, cx, cy;
  round_corner(0, 0, 1, 0, 1, 1, 1e-7f, t1x, t1y, t2x, t2y, cx, cy);
  EXPECT_EQ(t1x, 1.0f);
  EXPECT_EQ(t2y, 0.0f);
  EXPECT_EQ(cx, 1.0f);
  EXPECT_EQ(round_corner(0, 0, 1, 1, 2, 2, 0.1f, t1x, t1y, t2x, t2y, cx, cy), 1);
  EXPECT_EQ(t1x, 1.0f);
  EXPECT_EQ(t2y, 1.0f);
  EXPECT_FALSE(std::isnan(cx));
}

TEST(FilletLineCircle, RadiusIsCutAndTheCentreMeetsTheCircle) {
  float rf = 1.0f, ux, uy, vx, vy, fx, fy;
  // Line along y = 0 from (0, 0) to (0.5, 0), circle of radius 1 about the origin.
  EXPECT_EQ(fillet_line_circle(0, 0, 0.5f, 0, 1.0f, 0, 0, rf, ux, uy, vx, vy, fx, fy, 1), 0);
  EXPECT_FLOAT_EQ(rf, 0.3f);  // 0.6 x 0.5
  EXPECT_NEAR(fy, 0.3f, 1e-6f);
  EXPECT_GE(std::hypot(fx, fy), 0.7f - 1e-6f);
  EXPECT_LT(std::hypot(fx, fy), 0.7f + 0.0011f);
  EXPECT_NEAR(uy, 0.0f, 1e-6f);  // the foot on the line
  EXPECT_NEAR(std::hypot(vx, vy), 1.0f, 1e-6f);
}

TEST(FilletLineCircle, LineThatNeverComesCloseEndsWithAStatus) {
  float rf = 0.1f, ux, uy, vx, vy, fx, fy;
  // The line y = 5 stays 4.9 from the circle's centre while big_r - rf = 0.9.
  EXPECT_EQ(fillet_line_circle(3, 5, 4, 5, 1.0f, 0, 0, rf, ux, uy, vx, vy, fx, fy, 1), 1);
  EXPECT_TRUE(std::isfinite(fx));
}

TEST(OffsetCorner, RulesOfTheTable) {
  struct Case {
    float x1, y1, x2, y2, x3, y3, e, x, y;
  };
  const Case cases[] = {
      {0, 0, 1, 0, 1, 1, 0.0f, 1.0f, 0.0f},    // no offset
      {0, 0, 1, 0, 1, 1, 0.1f, 0.9f, 0.1f},    // along x, then along y
      {0, 0, 0, 1, 0, 2, 0.1f, 0.0f, 1.1f},    // both along y
      {0, 0, 1, 0, 2, 0, 0.1f, 0.9f, 0.0f},    // both along x
      {0, 0, 0, 1, -1, 1, 0.1f, -0.1f, 0.9f},  // along y, then along x to the left
      {0, 0, 0, 1, 1, 1, 0.1f, 0.1f, 1.1f},    // along y, then along x to the right
  };
  for (const Case& c : cases) {
    float x, y;
    offset_corner_point(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.e, x, y, 1.0f);
    EXPECT_NEAR(x, c.x, 1e-6f) << c.x3 << " " << c.y3 << " " << c.e;
    EXPECT_NEAR(y, c.y, 1e-6f) << c.x3 << " " << c.y3 << " " << c.e;
  }
}

TEST(OffsetCorner, ObliqueCornerIsTheCrossingOfTheOffsetLines) {
  float x, y;
  // Left turn of 90 degrees at (1, 1) with both segments oblique: offset 0.1 inwards.
  offset_corner_point(0, 0, 1, 1, 0, 2, 0.1f, x, y, 1.0f);
  EXPECT_NEAR(x, 1.0f - 0.1f * std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(y, 1.0f, 1e-5f);
  // Collinear oblique segments: the midpoint of the offset points, no division by zero.
  offset_corner_point(0, 0, 1, 1, 2, 2, 0.1f, x, y, 1.0f);
  EXPECT_NEAR(x, 1.0f - 0.1f * 0.70710677f, 1e-5f);
  EXPECT_NEAR(y, 1.0f + 0.1f * 0.70710677f, 1e-5f);
}

TEST(ZeroLinks, FewerThanTwoCoincidentPairs) {
  const int ld = 4;
  std::vector<int> links(16, 1);
  std::vector<float> lengths(16, 1.0f);
  auto at = [&](int p, int q) { return static_cast<std::size_t>((p - 1) + ld * (q - 1)); };
  EXPECT_TRUE(chk_zero_links(links, lengths, ld, 1, 2, 3, 4));
  lengths[at(1, 3)] = 0.0f;
  EXPECT_TRUE(chk_zero_links(links, lengths, ld, 1, 2, 3, 4));
  lengths[at(2, 4)] = 1e-7f;
  EXPECT_FALSE(chk_zero_links(links, lengths, ld, 1, 2, 3, 4));
  // A corner given twice counts by its own (diagonal) length entry.
  std::vector<float> fresh(16, 1.0f);
  fresh[at(2, 2)] = 0.0f;
  fresh[at(1, 3)] = 0.0f;
  std::vector<int> none(16, 0);
  EXPECT_TRUE(chk_zero_links(none, fresh, ld, 1, 2, 2, 3));  // (1, 3) is not linked
  EXPECT_FALSE(chk_zero_links(links, fresh, ld, 1, 2, 2, 3));
}

TEST(PotentialSpread, OverTheNodesInsideTheRadius) {
  EXPECT_FLOAT_EQ(vpot_spread_in_radius(1.0f), -2e-20f);
  auto node = [](float x, float vp) {
    int k = test::add_node(x, 0.0f);
    db().nod_table.vp_re[static_cast<std::size_t>(k)] = vp;
  };
  node(0.1f, -0.02f);
  node(0.3f, 0.03f);
  node(0.9f, 5.0f);  // outside 1.05 x 0.5
  EXPECT_NEAR(vpot_spread_in_radius(1.0f), 0.05f, 1e-7f);
  db().nod_table.vp_re[1] = 0.0f;
  EXPECT_NEAR(vpot_spread_in_radius(1.0f), 0.06f, 1e-7f);
}

}  // namespace
}  // namespace quelm::model
