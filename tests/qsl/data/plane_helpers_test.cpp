// The plane geometry helpers of the script module.
#include "qsl/data/plane_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/errors.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::qsl {
namespace {

constexpr double kPi = 3.14159265358979323846;

void expect_point(Pt p, double x, double y, double tol = 1e-9) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

TEST(PlaneHelpers, PolarConversionOnTheAxesAndAtTheOrigin) {
  struct Case {
    double x, y, r, phi;
  };
  const Case cases[] = {{-1.0, 0.0, 1.0, kPi},
                        {0.0, -1.0, 1.0, -kPi / 2},
                        {1e-12, 1e-12, std::sqrt(2e-24), 0.0},
                        {1.0, 1.0, std::sqrt(2.0), kPi / 4}};
  for (const Case& c : cases) {
    double r, phi;
    model::cart_to_pol_axes(c.x, c.y, r, phi);
    EXPECT_NEAR(r, c.r, 1e-12) << c.x << "," << c.y;
    EXPECT_NEAR(phi, c.phi, 1e-12) << c.x << "," << c.y;
  }
  float rf, phif;
  model::cart_to_pol_axes(-2.0f, 0.0f, rf, phif);
  EXPECT_FLOAT_EQ(phif, 3.1415927f);
}

TEST(PlaneHelpers, AnglesStayInTheOpenTurn) {
  EXPECT_EQ(ang_vv({1.0, 1.0}, {2.0, 2.0}), 0.0);
  EXPECT_NEAR(ang_vv({1.0, 0.0}, {0.0, 1.0}), 1.5 * kPi, 1e-12);
  EXPECT_NEAR(angd_v({0.0, -1.0}), 270.0, 1e-9);
  EXPECT_NEAR(ang_pcp({2.0, 1.0}, {1.0, 2.0}, {1.0, 1.0}), kPi / 2, 1e-9);
  EXPECT_NEAR(ang_pcp({1.0, 2.0}, {2.0, 1.0}, {1.0, 1.0}), -kPi / 2, 1e-9);
  expect_point(rot_v({1.0, 0.0}, 90.0), 0.0, 1.0);
}

TEST(PlaneHelpers, AreasCentroidsAndLengths) {
  const double x[] = {0.0, 2.0, 2.0, 0.0}, y[] = {0.0, 0.0, 1.0, 1.0};
  const double xr[] = {0.0, 0.0, 2.0, 2.0}, yr[] = {0.0, 1.0, 1.0, 0.0};
  EXPECT_DOUBLE_EQ(area_poly(x, y, 4), 2.0);
  EXPECT_DOUBLE_EQ(area_poly(xr, yr, 4), 2.0);  // independent of the orientation
  EXPECT_DOUBLE_EQ(len_polyline(x, y, 4), 5.0);
  EXPECT_DOUBLE_EQ(len_polyline(x, y, 1), 0.0);
  EXPECT_DOUBLE_EQ(area_quad({Pt{0, 0}, Pt{2, 0}, Pt{2, 1}, Pt{0, 1}}), 2.0);
  expect_point(cent_quad({0, 0}, {2, 0}, {2, 1}, {0, 1}), 1.0, 0.5);
  const std::int32_t tx[] = {0, 3, 0}, ty[] = {0, 0, 3};
  EXPECT_DOUBLE_EQ(area_tri_arr(tx, ty), 4.5);
  expect_point(cent_tri_arr(tx, ty), 1.0, 1.0);
  EXPECT_NEAR(area_ring_sector(1.0, 2.0, 90.0), 0.75 * kPi, 1e-12);
  // Half a unit circle minus the degenerate triangle: pi / 2.
  EXPECT_NEAR(area_segment({0, 0}, {1, 0}, {-1, 0}), kPi / 2, 1e-12);
  // An arc is never shorter than its chord.
  EXPECT_NEAR(arclen_pp({1, 0}, {0, 1}), kPi / 2, 1e-9);
  EXPECT_DOUBLE_EQ(arclen_ppc({0, 0}, {0, 0}, {0, 0}), 0.0);
  expect_point(comp_along_dir({1, 1}, {1, 1}, 3.0, 4.0), 0.0, 0.0);
  expect_point(comp_along_dir({0, 0}, {0, 2}, 3.0, 4.0), 4.0, -3.0);
  // A ring quarter between radius 1 and 2 has its centroid on the bisector.
  const Pt c = cent_spiral_quad({1, 0}, {2, 0}, {0, 2}, {0, 1});
  EXPECT_NEAR(c.x, c.y, 1e-9);
}

TEST(PlaneHelpers, IntersectionsParallelLinesAndFillets) {
  expect_point(isec_ll({0, 0}, {2, 2}, {0, 2}, {2, 0}), 1.0, 1.0);
  expect_point(isec_ll({1, -5}, {1, 5}, {0, 0}, {2, 2}), 1.0, 1.0);
  const Line l = parline({0, 0}, {2, 0}, 1.0);
  expect_point(l.a, 0.0, 1.0);
  expect_point(l.b, 2.0, 1.0);
  // The right-angled corner at the origin between the x and the y axis: centre (1, 1).
  expect_point(fillet_centre({5, 0}, {0, 0}, {0, 5}, 1.0), 1.0, 1.0, 1e-9);
  Pt p2{0, 0}, p3{0, 0};
  expect_point(fillet_ll({5, 0}, p2, p3, {0, 5}, 1.0), 1.0, 1.0, 1e-9);
  expect_point(p2, 1.0, 0.0, 1e-9);
  expect_point(p3, 0.0, 1.0, 1e-9);
  // The circle of radius 2 meets the line y = 1 at (sqrt 3, 1).
  expect_point(rad_lc({1, 0}, {0, 1}, 2.0, 0.1), std::sqrt(3.0), 1.0, 1e-7);
}

TEST(PlaneHelpers, FilletBetweenALineAndAnArc) {
  // The line x = 5 upward and the arc of radius 10 about the origin: a fillet of radius 1 inside
  // the circle and left of the line has its centre at x = 4, 9 from the origin.
  Pt q{10, 0}, line_point;
  const Pt centre = fillet_lc({5, 0}, {5, 20}, q, {0, 10}, {0, 0}, 1.0, true, line_point);
  EXPECT_NEAR(centre.x, 4.0, 1e-6);
  EXPECT_NEAR(len_v(centre), 9.0, 1e-6);
  EXPECT_NEAR(line_point.x, 5.0, 1e-9);
  EXPECT_NEAR(line_point.y, centre.y, 1e-9);
  EXPECT_NEAR(len_v(q), 10.0, 1e-9);
  EXPECT_NEAR(dist_pp(q, centre), 1.0, 1e-6);
}

TEST(PlaneHelpers, ConstructionsWithoutAnAnswerEndTheProgram) {
  testing::internal::CaptureStdout();
  EXPECT_THROW(isec_ll({0, 0}, {1, 1}, {0, 1}, {1, 2}), ProgramExit);
  EXPECT_THROW(isec_ll({0, 0}, {0, 1}, {1, 0}, {1, 1}), ProgramExit);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "isec_ll: Geraden parallel, kein Schnittpunkt\n"
            "isec_ll: Geraden parallel, kein Schnittpunkt\n");
  testing::internal::CaptureStdout();
  try {
    parline({1, 1}, {1, 1}, 1.0);
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.status(), 1);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "parline: Gerade p1 => p2 ist Punkt!\n");
}

TEST(PlaneHelpers, ZeroLengthsGiveZeroInsteadOfADivision) {
  expect_point(unit_v({0, 0}), 0.0, 0.0);
  expect_point(unit_pp({1, 1}, {1, 1}), 0.0, 0.0);
  EXPECT_DOUBLE_EQ(x_on_line({0, 1}, {5, 1}, 1.0), 0.0);
  EXPECT_DOUBLE_EQ(y_on_line({2, 0}, {2, 5}, 2.0), 0.0);
  EXPECT_DOUBLE_EQ(slope_pp({1, 1}, {1, 1}), 0.0);
  double a[] = {3.0, 4.0}, u[2];
  EXPECT_DOUBLE_EQ(unit_arr(a, u, 0, 2), 5.0);
  EXPECT_DOUBLE_EQ(u[1], 0.8);
  double z[] = {0.0, 0.0};
  EXPECT_DOUBLE_EQ(unit_arr(z, u, 0, 2), 0.0);
  EXPECT_DOUBLE_EQ(u[0], 0.0);
  EXPECT_DOUBLE_EQ(norm_arr(a, 1, 1), 0.0);
}

}  // namespace
}  // namespace quelm::qsl
