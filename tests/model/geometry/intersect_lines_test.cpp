/*
 * Checks segment intersection, corner and bend angles, polar conversion, arc polylines and edge
 * components on small hand-made cases. Besides regular input, the tests fix what comes back for
 * degenerate input such as parallel lines, coinciding points and zero-length edges, and how angles
 * behave at the seam between -pi and +pi. Results arrive through reference arguments, so some
 * tests preset these to tell a written zero from an untouched value.
 */
#include "model/geometry/intersect_lines.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "base/control_state.h"
#include "model/geometry/edge_normal_tangent.h"
#include "model/geometry/plane_geometry.h"

namespace quelm::model {
namespace {

TEST(SegmentIntersection, DegenerateAndRegularCases) {
  struct Case {
    const char* what;
    double x1, y1, x2, y2, x3, y3, x4, y4;
    int status;
    double xs, ys;
  };
  // Status 2 means the cut lies on both segments, end points included, and 1 that it lies on
  // segment 2 only. A cut off segment 2, parallel lines and collinear overlap all give 0.
  const Case cases[] = {
      {"crossing diagonals", 0, 0, 2, 2, 0, 2, 2, 0, 2, 1.0, 1.0},
      {"on segment 2 only", 0, 0, 1, 0, 3, -1, 3, 1, 1, 3.0, 0.0},
      {"touching end points", 0, 0, 1, 1, 1, 1, 2, 0, 2, 1.0, 1.0},
      {"parallel", 0, 0, 1, 1, 0, 1, 1, 2, 0, 0.0, 0.0},
      {"collinear overlap", 0, 0, 2, 0, 1, 0, 3, 0, 0, 0.0, 0.0},
      {"outside segment 2", 0, 0, 1, 1, 0, 3, 1, 2, 0, 1.5, 1.5},
      {"horizontal segment 2 cut exactly", 0, 0, 3, 7, -1, 5, 4, 5, 2, 15.0 / 7.0, 5.0},
      {"vertical segment 2 cut exactly", 0, 0.3, 3, 7.1, 1.3, -1, 1.3, 9, 2, 1.3,
       0.3 + 6.8 * 1.3 / 3},
  };
  for (const Case& c : cases) {
    double xs = 0.0, ys = 0.0;
    // The function takes both x values of a segment before its y values, unlike the point-by-point
    // order of the table.
    int s = intersect_lines_d(c.x1, c.x2, c.y1, c.y2, c.x3, c.x4, c.y3, c.y4, xs, ys);
    EXPECT_EQ(s, c.status) << c.what;
    if (c.status != 0) {
      EXPECT_NEAR(xs, c.xs, 1e-12) << c.what;
      EXPECT_NEAR(ys, c.ys, 1e-12) << c.what;
    }
  }
}

TEST(SegmentIntersection, AxisParallelCutsAreExact) {
  double xs, ys;
  // Compared without tolerance: the cut must take the constant coordinate of the axis-parallel
  // segment itself, not a value rounded along the slanted one.
  EXPECT_EQ(intersect_lines_d(0.1, 0.7, 0.13, 9.31, -1, 4, 5, 5, xs, ys), 2);
  EXPECT_EQ(ys, 5.0);
  EXPECT_EQ(intersect_lines_d(0.1, 0.7, 0.13, 9.31, 0.3, 0.3, -1, 40, xs, ys), 2);
  EXPECT_EQ(xs, 0.3);
}

TEST(SegmentIntersection, ParallelGivesZeroPointAndDegenerateLeavesIt) {
  // The 7.0 marks the outputs: parallel segments overwrite it with zeros, while a segment shrunk
  // to a point leaves it alone.
  double xs = 7.0, ys = 7.0;
  EXPECT_EQ(intersect_lines_d(0, 1, 0, 0, 0, 1, 1, 1, xs, ys), 0);
  EXPECT_EQ(xs, 0.0);
  EXPECT_EQ(ys, 0.0);
  xs = 7.0;
  ys = 7.0;
  EXPECT_EQ(intersect_lines_d(1, 1, 1, 1, 0, 2, 0, 2, xs, ys), 0);
  EXPECT_EQ(xs, 7.0);
  EXPECT_EQ(ys, 7.0);
}

TEST(CornerAngle, CounterClockwiseInZeroToTwoPi) {
  // The arguments are A, O, B, and the angle runs from OA to OB. Exchanging A and B therefore
  // turns pi/2 into 3 pi/2.
  EXPECT_FLOAT_EQ(angle_two_vectors(1, 0, 0, 0, 0, 1), 1.5707964f);
  EXPECT_FLOAT_EQ(angle_two_vectors(0, 1, 0, 0, 1, 0), 4.712389f);
  EXPECT_EQ(angle_two_vectors(1, 1, 0, 0, 1, 1), 0.0f);
  EXPECT_EQ(angle_two_vectors(1, 1, 0, 0, 0, 0), 3.1415927f);  // B at O
  EXPECT_EQ(angle_two_vectors(0, 0, 0, 0, 1, 1), 0.0f);        // A at O
  // Across the -pi / +pi seam: from just above the negative x axis to just below it.
  const float a = angle_two_vectors(-1, 1e-3f, 0, 0, -1, -1e-3f);
  EXPECT_NEAR(a, 2e-3f, 1e-6f);
  const float b = angle_two_vectors(-1, -1e-3f, 0, 0, -1, 1e-3f);
  EXPECT_NEAR(b, 6.2831855f - 2e-3f, 1e-5f);
  // The raw difference is -1e-7, smaller than the float spacing near 2 pi, so adding a turn may
  // round to 2 pi itself; only the sign is checked.
  EXPECT_GE(angle_two_vectors(1, 1e-7f, 0, 0, 1, 0), 0.0f);  // never negative
}

TEST(BendAngle, StraightOnIs180AndTurningBackIs0) {
  struct Case {
    const char* what;
    std::array<float, 3> x, y;
    float degrees;
  };
  // The angle is the one enclosed at the middle point and has no sign, so left and right turns
  // agree; a bend by 45 leaves 180 - 45 = 135.
  const Case cases[] = {
      {"straight on", {0, 1, 2}, {0, 0, 0}, 180.0f},
      {"turning back", {0, 1, 0}, {0, 0, 0}, 0.0f},
      {"left turn by 90", {0, 1, 1}, {0, 0, 1}, 90.0f},
      {"right turn by 90", {0, 1, 1}, {0, 0, -1}, 90.0f},
      {"bend by 45 to the left", {0, 1, 2}, {0, 0, 1}, 135.0f},
      {"vertical then straight on", {0, 0, 0}, {2, 1, 0}, 180.0f},
      {"first two points equal", {1, 1, 1}, {1, 1, 2}, 90.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(angle_three_points(c.x, c.y), c.degrees, 1e-4f);
  }
}

TEST(PolarDouble, TinyPointsHaveAngleZero) {
  double r, phi;
  cart_to_polar_dbl(0, 0, r, phi);
  EXPECT_EQ(phi, 0.0);
  // The true angle is -pi/4, but a point this close to the origin reports 0.
  cart_to_polar_dbl(5e-8, -5e-8, r, phi);
  EXPECT_EQ(phi, 0.0);
  cart_to_polar_dbl(-1, 0, r, phi);
  EXPECT_DOUBLE_EQ(phi, 3.141592653589793);
  EXPECT_EQ(r, 1.0);
}

TEST(PolarArcPolyline, FullCircleLimitsAndSeam) {
  std::array<float, kArcPolarMaxPoints> xs{}, ys{};
  // Equal ends: a full circle.
  int n = arc_polar_points(1, 0.3f, 1, 0.3f, 9, 0, xs, ys);
  // Nine points are eight steps of pi/4, so index 4 lies half a turn from the start.
  ASSERT_EQ(n, 9);
  EXPECT_NEAR(xs[4], std::cos(0.3f + 3.1415927f), 1e-6f);
  // The requested count is held between 2 and 499.
  EXPECT_EQ(arc_polar_points(1, 0, 1, 1, 1000, 0, xs, ys), 499);
  EXPECT_EQ(arc_polar_points(1, 0, 1, 1, 0, 0, xs, ys), 2);
  // -0.5 .. -0.1 is the arc 5.783 .. 6.183; -0.5 .. 0.1 sweeps 0.6 counter-clockwise.
  n = arc_polar_points(1, -0.5f, 1, -0.1f, 3, 0, xs, ys);
  // The middle of three points shows which way the arc went: the long way round would put it on
  // the opposite side of the circle.
  EXPECT_NEAR(std::atan2(ys[1], xs[1]), -0.3f, 1e-6f);
  n = arc_polar_points(1, -0.5f, 1, 0.1f, 3, 0, xs, ys);
  EXPECT_NEAR(std::atan2(ys[1], xs[1]), -0.2f, 1e-6f);
}

TEST(EdgeComponents, TangentAlongTheEdgeNormalToItsRight) {
  const float p1[2] = {0, 0}, p2[2] = {1, 0}, r[2] = {2, 0};
  float bn, bt;
  edge_normal_tangent(p1, p2, r, 2.0f, 3.0f, bn, bt, kCoordCartesian);
  EXPECT_FLOAT_EQ(bt, 2.0f);
  // The normal to the right of the edge (1, 0) is (0, -1), hence -3. An edge of zero length,
  // below, gives zero for both components.
  EXPECT_FLOAT_EQ(bn, -3.0f);
  edge_normal_tangent(p1, p1, r, 2.0f, 3.0f, bn, bt, kCoordCartesian);
  EXPECT_EQ(bn, 0.0f);
  EXPECT_EQ(bt, 0.0f);
  // Polar: the second coordinate is an angle, scaled by the radius.
  const float q1[2] = {2, 0}, q2[2] = {2, 0.5f};
  // The edge runs along the angle with length 2 * 0.5 = 1, so the tangent picks the second
  // component and the normal points outward along the radius.
  edge_normal_tangent(q1, q2, r, 2.0f, 3.0f, bn, bt, kCoordPolar);
  EXPECT_FLOAT_EQ(bt, 3.0f);
  EXPECT_FLOAT_EQ(bn, 2.0f);
}

}  // namespace
}  // namespace quelm::model
