// Flux density of elements from their node potentials, the Maxwell stress on a segment, and
// the element geometry helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "calc/fe/element_flux.h"
#include "calc/fe/element_interp.h"
#include "calc/fe/field_constants.h"
#include "grf/grf_primitives.h"

namespace quelm::calc {
namespace {

TEST(ElementFlux, UniformFieldOfALinearTriangleInBothForms) {
  // A = B0 x gives (0, -B0); with the relative length 0.5 the flux density doubles.
  const float x[] = {0.1f, 0.5f, 0.2f}, y[] = {0.0f, 0.1f, 0.4f};
  const float b0 = 1.3f;
  const float a[] = {b0 * x[0], b0 * x[1], b0 * x[2]};
  for (const float len : {1.0f, 0.5f}) {
    double bx, by;
    ASSERT_TRUE(ele_induc_closed(1, x, y, a, len, bx, by));
    EXPECT_NEAR(bx, 0.0, 1e-6);
    EXPECT_NEAR(by, -b0 / len, 1e-6);
    float b1, b2;
    ele_induc_disp_m(3, x, y, a, 1, nullptr, 0.3f, 0.3f, kCoordCartesian, b1, b2, len);
    EXPECT_NEAR(b1, 0.0f, 1e-6f);
    EXPECT_NEAR(b2, -b0 / len, 1e-5f);
  }
}

TEST(ElementFlux, SecondOrderElementsReproduceAQuadraticPotential) {
  // A = x^2 + x y: dA/dx = 2x + y, dA/dy = x.
  auto a_of = [](float x, float y) { return x * x + x * y; };
  struct Case {
    int type, n;
    float x[8], y[8];
    float xi, eta, px, py;  // local point and its position
  };
  const Case cases[] = {
      {3, 6, {0, 1, 2, 1, 0, 0}, {0, 0, 0, 0.5f, 1, 0.5f}, 0.25f, 0.5f, 0.5f, 0.5f},
      {4, 8, {2, 1, 0, 0, 0, 1, 2, 2}, {1, 1, 1, 0.5f, 0, 0, 0, 0.5f}, 0.5f, -0.5f, 1.5f, 0.25f},
  };
  for (const Case& c : cases) {
    float a[8];
    for (int i = 0; i < c.n; ++i) a[i] = a_of(c.x[i], c.y[i]);
    float b1, b2;
    ele_induc_disp_m(c.n, c.x, c.y, a, c.type, nullptr, c.xi, c.eta, kCoordCartesian, b1, b2, 1.0f);
    EXPECT_NEAR(b1, c.px, 1e-5f) << c.type;
    EXPECT_NEAR(b2, -(2 * c.px + c.py), 1e-5f) << c.type;
  }
}

TEST(ElementFlux, AxisymmetricComponentsAndTheAxisPoint) {
  // r-z, A = r^2 (so that A/r + dA/dr = 3 r) on the bilinear element [0, 1] x [0, 1]:
  // at r = 0.5 Bz = 1.5; on the axis r = 0 the second component is 2 dA/dr.
  const float x[] = {1, 0, 0, 1}, y[] = {1, 1, 0, 0};
  const float a[] = {1, 0, 0, 1};  // bilinear interpolation of r^2 at the nodes: A = r
  float b1, b2;
  ele_induc_disp_m(4, x, y, a, 2, nullptr, 0.0f, 0.0f, kCoordRz, b1, b2, 1.0f);
  EXPECT_NEAR(b1, 0.0f, 1e-6f);
  EXPECT_NEAR(b2, 0.5f / 0.5f + 1.0f, 1e-6f);  // A = r: A/r + dA/dr = 2
  ele_induc_disp_m(4, x, y, a, 2, nullptr, -1.0f, 0.0f, kCoordRz, b1, b2, 1.0f);
  EXPECT_NEAR(b2, 2.0f, 1e-6f);  // r = 0: 2 dA/dr
}

TEST(ElementFlux, PolarComponentsFromRadiusAndAngle) {
  // A = r phi on an (r, phi) rectangle: Br = (1/r) dA/dphi = 1, Bphi = -dA/dr = -phi.
  const float r[] = {2.0f, 1.0f, 1.0f, 2.0f}, phi[] = {0.3f, 0.3f, 0.1f, 0.1f};
  float a[4];
  for (int i = 0; i < 4; ++i) a[i] = r[i] * phi[i];
  float b1, b2;
  ele_induc_disp_m(4, r, phi, a, 2, nullptr, 0.0f, 0.0f, kCoordPolar, b1, b2, 1.0f);
  EXPECT_NEAR(b1, 1.0f, 1e-5f);
  EXPECT_NEAR(b2, -0.2f, 1e-5f);
}

TEST(ElementFlux, DegenerateElementsGiveZeroComponents) {
  // A rectangle whose node 1 coincides with node 3; a clockwise triangle; a type above 5.
  const float qx[] = {0, 1, 0, 1}, qy[] = {0, 1, 0, 0}, qa[] = {1, 2, 3, 4};
  double bx = 9, by = 9;
  EXPECT_FALSE(ele_induc_closed(2, qx, qy, qa, 1.0f, bx, by));
  EXPECT_EQ(bx, 0.0);
  EXPECT_EQ(by, 0.0);
  const float tx[] = {0, 0, 1}, ty[] = {0, 1, 0}, ta[] = {0, 1, 2};
  float b1 = 9, b2 = 9;
  ele_induc_disp_m(3, tx, ty, ta, 1, nullptr, 0.3f, 0.3f, kCoordCartesian, b1, b2, 1.0f);
  EXPECT_EQ(b1, 0.0f);
  EXPECT_EQ(b2, 0.0f);
  const float ux[] = {0, 1, 0}, uy[] = {0, 0, 1};
  ele_induc_disp_m(3, ux, uy, ta, 6, nullptr, 0.3f, 0.3f, kCoordCartesian, b1, b2, 1.0f);
  EXPECT_EQ(b1, 0.0f);
  ele_induc_disp_m(3, ux, uy, ta, 1, nullptr, 0.3f, 0.3f, kCoordCartesian, b1, b2, 0.0f);
  EXPECT_EQ(b2, 0.0f);
  ele_induc_disp_m(3, ux, uy, ta, 1, nullptr, 0.3f, 0.3f, 5, b1, b2, 1.0f);
  EXPECT_EQ(b2, 0.0f);
}

TEST(ElementFlux, QuadrilateralWithOneDegenerateHalfUsesTheOther) {
  // Nodes 1, 2, 3 on one line: the triangle (1, 2, 3) is degenerate, (3, 4, 1) is not.
  const float x[] = {2, 1, 0, 1}, y[] = {0, 0, 0, -1};
  const float a[] = {0, 0, 0, 1};  // A = -y
  double bx, by;
  ASSERT_TRUE(ele_induc_closed(2, x, y, a, 1.0f, bx, by));
  EXPECT_NEAR(bx, -1.0, 1e-9);
  EXPECT_NEAR(by, 0.0, 1e-9);
}

TEST(MaxwellStress, FieldNormalToASegmentPullsWithBSquaredOverTwoMu0) {
  const float b[] = {0.0f, 1.0f};
  const float p1[] = {0.0f, 0.0f}, p2[] = {2.0f, 0.0f};
  float s[2];
  maxwell_stress_seg(b, p1, p2, s, 1, kCoordCartesian);
  EXPECT_NEAR(s[0], 0.5f * kNu0, 0.5f);
  EXPECT_NEAR(s[1], 0.0f, 1e-3f);
  maxwell_stress_seg(b, p1, p2, s, 0, kCoordCartesian);
  EXPECT_NEAR(s[0], 0.5f * kNu0, 0.5f);
  // A tangential field pushes: Sn = -Bt^2 / 2.
  const float bt[] = {1.0f, 0.0f};
  maxwell_stress_seg(bt, p1, p2, s, 1, kCoordCartesian);
  EXPECT_NEAR(s[0], -0.5f * kNu0, 0.5f);
  // An oblique field has a shear part -Bn Bt.
  const float bo[] = {1.0f, 1.0f};
  maxwell_stress_seg(bo, p1, p2, s, 1, kCoordCartesian);
  EXPECT_NEAR(s[0], 0.0f, 1e-2f);
  EXPECT_NEAR(s[1], -kNu0, 1.0f);
}

TEST(MaxwellStress, AxisymmetricAndPolarSegments) {
  // r-z: a radial segment at r = 1 with B = (0, 1): F = 2 pi (dp (0 - 1) / 2) / dp^2.
  const float b[] = {0.0f, 1.0f};
  const float p1[] = {1.0f, 0.0f}, p2[] = {2.0f, 0.0f};
  float s[2];
  maxwell_stress_seg(b, p1, p2, s, 1, kCoordRz);
  EXPECT_EQ(s[0], 0.0f);
  EXPECT_NEAR(s[1], 6.2831855f * (-0.5f) * kNu0, 1.0f);
  // Polar: a radial segment (constant angle) with Bphi only: Sn = B2^2 / 2.
  const float pp1[] = {1.0f, 0.5f}, pp2[] = {2.0f, 0.5f};
  maxwell_stress_seg(b, pp1, pp2, s, 0, kCoordPolar);
  EXPECT_NEAR(s[0], 0.5f * kNu0, 0.5f);
  EXPECT_NEAR(s[1], 0.0f, 1e-3f);
  // The same segment in cartesian components.
  maxwell_stress_seg(b, pp1, pp2, s, 1, kCoordPolar);
  EXPECT_NEAR(s[0], 0.5f * std::sin(0.5f) * kNu0, 1.0f);
  EXPECT_NEAR(s[1], -0.5f * std::cos(0.5f) * kNu0, 1.0f);
  // A zero-length segment carries nothing.
  maxwell_stress_seg(b, p1, p1, s, 1, kCoordCartesian);
  EXPECT_EQ(s[0], 0.0f);
  EXPECT_EQ(s[1], 0.0f);
}

TEST(ElementGeometry, InterpolationOfNodalValues) {
  const float v[] = {5, 1, 2, 3};
  EXPECT_FLOAT_EQ(ele_interp_value_m(4, v, 2, nullptr, 1.0f, 1.0f), 5.0f);  // node 1 of a quad
  EXPECT_FLOAT_EQ(ele_interp_value_m(4, v, 6, nullptr, 0.2f, 0.2f), 0.0f);  // above 5
  float m[81] = {};
  for (int i = 0; i < 6; ++i) m[ele_idx(i, i)] = 1.0f;
  m[ele_idx(3, 0)] = 4.0f;  // node 1's value also feeds edge function 4 (L xi)
  const float w[] = {1, 0, 0, 0, 0, 0};
  EXPECT_FLOAT_EQ(ele_interp_value_m(6, w, 5, m, 0.5f, 0.0f), 0.5f + 4.0f * 0.25f);
}

TEST(ElementGeometry, OriginTestInsideAndFarAway) {
  grf::g_window(-10, 10, -10, 10);
  // A triangle around the origin, counter-clockwise, in polar coordinates.
  const float r[] = {1, 1, 1}, phi[] = {0.0f, 2.1f, 4.2f};
  int flag = -1;
  ele_near_origin(r, phi, 3, flag);
  EXPECT_EQ(flag, 1);
  // A small triangle far from the origin.
  const float rf[] = {8, 8.2f, 8}, pf[] = {0.5f, 0.51f, 0.52f};
  ele_near_origin(rf, pf, 3, flag);
  EXPECT_EQ(flag, 0);
  // A node close to the origin in the window's scale.
  const float rn[] = {0.05f, 8, 8}, pn[] = {0.0f, 0.5f, 0.6f};
  ele_near_origin(rn, pn, 3, flag);
  EXPECT_EQ(flag, 1);
}

TEST(ElementGeometry, RefinementMarksOfAWholeList) {
  const int keys[] = {4, 7, 9};
  const float errors[] = {0.5f, 0.3f, 0.31f};
  int out[3] = {}, marks[3] = {};
  int count = -1;
  mark_refine_all(keys, 3, errors, 0.2f, 0.1f, out, marks, count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(out[2], 9);
  EXPECT_EQ(marks[0], 2);
  EXPECT_EQ(marks[1], 1);  // equal to the threshold
  EXPECT_EQ(marks[2], 2);
  mark_refine_all(keys, 0, errors, 0.2f, 0.1f, out, marks, count);
  EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace quelm::calc
