// Element matrices and element integrals of single elements against hand values, and the exact
// integration of polynomials on first- and second-order elements.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "base/control_state.h"
#include "calc/fe/element_assembly.h"
#include "calc/fe/element_integration.h"
#include "calc/fe/field_constants.h"
#include "calc/fe/gauss_rules.h"

namespace quelm::calc {
namespace {

float k_at(const EleMatrix& k, int row, int col) { return k[ele_idx(row, col)]; }

// The geometric matrix of one element with the integration of its type.
EleSystem integrated(int type, int n, const float* x, const float* y, float j, float m1 = 0,
                     float m2 = 0, bool magnet = false, int coord = kCoordCartesian) {
  EleSystem e;
  EleMatrix k{};
  const GaussRule rule = element_rule(type);
  EXPECT_TRUE(ele_shape_cb(n, ele_geo_nodes(type), x, y, m1, m2, j, magnet ? 1 : 0, rule,
                           field_shape_set(type), field_shape_set(type), coord, k, e.q.data())
                  .ok());
  e.n = n;
  e.s = k;
  return e;
}

TEST(ElementMatrix, LinearTriangleMatchesHandValuesInClosedAndIntegratedForm) {
  const float x[] = {0, 1, 0}, y[] = {0, 0, 1};
  // S = 1/2 [[2, -1, -1], [-1, 1, 0], [-1, 0, 1]], q = J A / 3.
  const float hand[3][3] = {{1.0f, -0.5f, -0.5f}, {-0.5f, 0.5f, 0.0f}, {-0.5f, 0.0f, 0.5f}};
  EleSystem closed;
  ASSERT_TRUE(ele_matrix_linear(1, 3, x, y, 0.5f, 0, 0, 6.0f, false, kCoordCartesian, closed).ok());
  const EleSystem integ = integrated(1, 3, x, y, 6.0f);
  for (int i = 0; i < 3; ++i) {
    for (int l = 0; l <= i; ++l) {
      EXPECT_FLOAT_EQ(k_at(closed.s, i, l), hand[i][l]) << i << l;
      EXPECT_NEAR(k_at(integ.s, i, l), hand[i][l], 1e-6f) << i << l;
    }
    EXPECT_FLOAT_EQ(closed.q[i], 1.0f);
    EXPECT_NEAR(integ.q[i], 1.0f, 1e-6f);
  }
}

TEST(ElementMatrix, MagnetSourceOfTheTriangleIsTheSameInBothForms) {
  const float x[] = {0.1f, 0.4f, 0.2f}, y[] = {0.0f, 0.1f, 0.5f};
  const float area = 0.5f * ((x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]));
  EleSystem closed;
  ASSERT_TRUE(ele_matrix_linear(1, 3, x, y, area, 1.2f, -0.3f, 0.0f, true, kCoordCartesian, closed).ok());
  const EleSystem integ = integrated(1, 3, x, y, 0.0f, 1.2f, -0.3f, true);
  float sum = 0.0f;
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(closed.q[i], integ.q[i], 1e-6f);
    sum += closed.q[i];
  }
  EXPECT_NEAR(sum, 0.0f, 1e-6f);  // a uniform magnetisation has no net source
  // Node 1 of the unit triangle: c_1 = x_3 - x_2 = -1, b_1 = y_2 - y_3 = -1.
  const float ux[] = {0, 1, 0}, uy[] = {0, 0, 1};
  ASSERT_TRUE(ele_matrix_linear(1, 3, ux, uy, 0.5f, 1.0f, 0.0f, 0.0f, true, kCoordCartesian, closed).ok());
  EXPECT_FLOAT_EQ(closed.q[0], -0.5f);
}

TEST(ElementMatrix, UnitSquareBilinearMatchesHandValues) {
  // Local nodes 1 (1, 1), 2 (0, 1), 3 (0, 0), 4 (1, 0): diagonal 2/3, edge neighbours -1/6,
  // the opposite corner -1/3.
  const float x[] = {1, 0, 0, 1}, y[] = {1, 1, 0, 0};
  const EleSystem e = integrated(2, 4, x, y, 4.0f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(k_at(e.s, i, i), 2.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(e.q[i], 1.0f, 1e-6f);  // J A / 4
  }
  EXPECT_NEAR(k_at(e.s, 1, 0), -1.0f / 6.0f, 1e-6f);
  EXPECT_NEAR(k_at(e.s, 2, 0), -1.0f / 3.0f, 1e-6f);
  EXPECT_NEAR(k_at(e.s, 3, 1), -1.0f / 3.0f, 1e-6f);
  EXPECT_NEAR(k_at(e.s, 3, 2), -1.0f / 6.0f, 1e-6f);
}

TEST(ElementMatrix, AxisymmetricTriangleMatchesHandValues) {
  // Triangle (1, 0), (2, 0), (1, 1) with the centroid rule: det 1, r = 4/3, N = 1/3,
  // dN/dr = (-1, 1, 0), dN/dz = (-1, 0, 1):
  // K11 = (N N / r + 2 N dN1/dr + r |grad N1|^2) / 2 = (1/12 - 2/3 + 8/3) / 2 = 25/24.
  const float x[] = {1, 2, 1}, y[] = {0, 0, 1};
  const EleSystem e = integrated(1, 3, x, y, 3.0f, 0, 0, false, kCoordRz);
  EXPECT_NEAR(k_at(e.s, 0, 0), 25.0f / 24.0f, 1e-6f);
  // K21 = (1/12 + (1/3)(-1) + (1/3)(1) + (4/3)(-1)) / 2 = (1/12 - 4/3) / 2
  EXPECT_NEAR(k_at(e.s, 1, 0), (1.0f / 12.0f - 4.0f / 3.0f) / 2.0f, 1e-6f);
  // q = r N J dA = (4/3)(1/3)(3)(1/2): a positive current density is a source in +phi, the
  // orientation of the potential.
  EXPECT_NEAR(e.q[0], 2.0f / 3.0f, 1e-6f);
}

TEST(ElementMatrix, PolarTriangleMatchesHandValues) {
  // (r, phi) nodes (1, 0), (2, 0), (1, 1): K11 = (r (dN/dr)^2 + (dN/dphi)^2 / r) dA.
  const float x[] = {1, 2, 1}, y[] = {0, 0, 1};
  const EleSystem e = integrated(1, 3, x, y, 3.0f, 0, 0, false, kCoordPolar);
  const float r = 4.0f / 3.0f;
  EXPECT_NEAR(k_at(e.s, 0, 0), (r + 1.0f / r) * 0.5f, 1e-6f);
  EXPECT_NEAR(e.q[0], r * (1.0f / 3.0f) * 3.0f * 0.5f, 1e-6f);
}

// A clockwise element is turned inside out: its integration stops at the first point and says
// so, that its caller refuse it (a matrix of zeros would pass where every node is fixed).
TEST(ElementMatrix, ClockwiseElementGivesZerosAndTheDistortedStatus) {
  const float x[] = {0, 0, 1}, y[] = {0, 1, 0};
  EleMatrix k;
  k.fill(5.0f);
  double q[9];
  std::fill_n(q, 9, 5.0f);
  EXPECT_EQ(ele_shape_cb(3, 3, x, y, 0, 0, 1.0f, 0, element_rule(1), field_shape_set(1),
                         field_shape_set(1), kCoordCartesian, k, q)
                .code,
            kEleDistorted);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(q[i], 0.0f);
    for (int l = 0; l <= i; ++l) EXPECT_EQ(k_at(k, i, l), 0.0f);
  }
}

TEST(ElementMatrix, TypesWithoutAMatrixAreRefused) {
  const float x[6] = {0, 1, 0, 0.5f, 0.5f, 0}, y[6] = {0, 0, 1, 0, 0.5f, 0.5f};
  EleSystem e;
  EXPECT_EQ(ele_matrix_linear(5, 6, x, y, 0.5f, 0, 0, 1, false, kCoordCartesian, e).code, kEleNoMatrix);
  EXPECT_EQ(ele_matrix_linear(0, 3, x, y, 0.5f, 0, 0, 1, false, kCoordCartesian, e).code, kEleNoMatrix);
}

TEST(ElementSource, UnitSourceVectorOfATriangleIsAThirdOfItsArea) {
  const float x[] = {0, 2, 0}, y[] = {0, 0, 3};
  double out[3];
  EXPECT_TRUE(calc_ele_rhs(3, 3, x, y, integral_rule(1), field_shape_set(1), field_shape_set(1),
                           kCoordCartesian, out)
                  .ok());
  for (float v : out) EXPECT_FLOAT_EQ(v, 1.0f);
}

TEST(ElementSource, AxisNodeRadiusIsReplacedWhenTheRunningSumIsZero) {
  // First geometry node on the axis: after its term the running radius is 0 and becomes 1e-5,
  // so every point's radius is 1e-5 above the interpolated one.
  const float x[] = {0, 1, 0}, y[] = {0, 0, 1};
  double out[3];
  EXPECT_TRUE(calc_ele_rhs(3, 3, x, y, integral_rule(1), field_shape_set(1), field_shape_set(1),
                           kCoordRz, out)
                  .ok());
  const float r = 1.0f / 3.0f + 1e-5f;
  EXPECT_NEAR(out[0] + out[1] + out[2], r * 0.5f, 1e-7f);
}

TEST(ElementSource, ReverseOrientationSetsTheErrorFlag) {
  const float x[] = {0, 0, 1}, y[] = {0, 1, 0};
  double out[3] = {9, 9, 9};
  EXPECT_EQ(calc_ele_rhs(3, 3, x, y, integral_rule(1), field_shape_set(1), field_shape_set(1),
                         kCoordCartesian, out)
                .code,
            kEleDistorted);
  EXPECT_EQ(out[0], 0.0f);
}

TEST(PotentialIntegral, TriangleWithLinearPotentialInEveryCoordinateSystem) {
  const float x[] = {0, 1, 0}, y[] = {0, 0, 1}, a[] = {1, 2, 3};
  struct Case {
    int coord;
    float integral;
    float area;
  };
  // r-z: the centroid rule with A = 2 and r = 1/3, weight 0.5; polar: A r and r.
  for (const Case c : {Case{kCoordCartesian, 1.0f, 0.5f}, Case{kCoordRz, 1.0f / 3.0f, 0.5f},
                       Case{kCoordPolar, 1.0f / 3.0f, 1.0f / 6.0f}, Case{7, 0.0f, 0.0f}}) {
    float integral = -1, third = -1, area = -1;
    flux_ele_gauss(3, 3, x, y, a, nullptr, field_shape_set(1), geo_shape_set(1),
                   integral_rule(1), nullptr, 0, c.coord, integral, third, area);
    EXPECT_NEAR(integral, c.integral, 1e-6f) << c.coord;
    EXPECT_NEAR(area, c.area, 1e-6f) << c.coord;
    EXPECT_EQ(third, 0.0f);
    float i2 = -1, a2 = -1;
    ele_int_gauss(3, 3, x, y, a, field_shape_set(1), geo_shape_set(1), integral_rule(1), nullptr,
                  0, c.coord, i2, a2);
    EXPECT_EQ(i2, integral);
    EXPECT_EQ(a2, area);
  }
}

TEST(PotentialIntegral, FoldedElementOrNoPointsGiveZeros) {
  const float x[] = {0, 0, 1}, y[] = {0, 1, 0}, a[] = {1, 2, 3};
  float integral = -1, third = -1, area = -1;
  flux_ele_gauss(3, 3, x, y, a, nullptr, field_shape_set(1), geo_shape_set(1), integral_rule(1),
                 nullptr, 0, kCoordCartesian, integral, third, area);
  EXPECT_EQ(integral, 0.0f);
  EXPECT_EQ(area, 0.0f);
  GaussRule none;
  const float ux[] = {0, 1, 0}, uy[] = {0, 0, 1};
  flux_ele_gauss(3, 3, ux, uy, a, nullptr, field_shape_set(1), geo_shape_set(1), none, nullptr,
                 0, kCoordCartesian, integral, third, area);
  EXPECT_EQ(integral, 0.0f);
  EXPECT_EQ(area, 0.0f);
}

TEST(PotentialIntegral, CoefficientMatrixMapsTheNodalValues) {
  // With M = 2 I the integral doubles; with a permutation it integrates the permuted values.
  const float x[] = {0, 1, 0}, y[] = {0, 0, 1}, a[] = {1, 2, 3};
  float m[81] = {};
  for (int i = 0; i < 3; ++i) m[ele_idx(i, i)] = 2.0f;
  float integral, third, area;
  flux_ele_gauss(3, 3, x, y, a, nullptr, field_shape_set(1), geo_shape_set(1), integral_rule(3),
                 m, 1, kCoordCartesian, integral, third, area);
  EXPECT_NEAR(integral, 2.0f, 1e-6f);
}

using Poly = std::function<double(double, double)>;

// Linear fields sampled at the nodes of first-order elements are integrated exactly.
TEST(PotentialIntegral, FirstOrderElementsIntegrateLinearFieldsExactly) {
  const Poly f = [](double x, double y) { return 1.0 + 2.0 * x - y; };
  {
    // Triangle (0, 0), (2, 0), (0, 1): area 1, centroid (2/3, 1/3).
    const float x[] = {0, 2, 0}, y[] = {0, 0, 1};
    float a[3];
    for (int i = 0; i < 3; ++i) a[i] = static_cast<float>(f(x[i], y[i]));
    float integral, third, area;
    flux_ele_gauss(3, 3, x, y, a, nullptr, field_shape_set(1), geo_shape_set(1), integral_rule(1),
                   nullptr, 0, kCoordCartesian, integral, third, area);
    EXPECT_NEAR(area, 1.0f, 1e-6f);
    EXPECT_NEAR(integral, f(2.0 / 3.0, 1.0 / 3.0), 1e-6);
  }
  {
    // Parallelogram (0, 0), (2, 0), (3, 1), (1, 1): area 2, centroid (1.5, 0.5).
    const float x[] = {3, 1, 0, 2}, y[] = {1, 1, 0, 0};
    float a[4];
    for (int i = 0; i < 4; ++i) a[i] = static_cast<float>(f(x[i], y[i]));
    float integral, third, area;
    flux_ele_gauss(4, 4, x, y, a, nullptr, field_shape_set(2), geo_shape_set(2), integral_rule(2),
                   nullptr, 0, kCoordCartesian, integral, third, area);
    EXPECT_NEAR(area, 2.0f, 1e-6f);
    EXPECT_NEAR(integral, 2.0 * f(1.5, 0.5), 1e-5);
  }
}

// Quadratic polynomials sampled at the nodes of second-order elements are integrated exactly.
TEST(PotentialIntegral, SecondOrderElementsIntegrateQuadraticsExactly) {
  const Poly f = [](double x, double y) { return 1.0 + 2.0 * x - y + 3.0 * x * x + x * y - 2.0 * y * y; };
  {
    // Six-node triangle (0, 0), (2, 0), (0, 1), corner-mid-corner order.
    const float x[] = {0, 1, 2, 1, 0, 0}, y[] = {0, 0, 0, 0.5f, 1, 0.5f};
    float a[6];
    for (int i = 0; i < 6; ++i) a[i] = static_cast<float>(f(x[i], y[i]));
    // ∫ over the triangle x/2 + y <= 1 of f (exact).
    const double exact = 1.0 + 4.0 / 3.0 - 1.0 / 3.0 + 2.0 + 1.0 / 6.0 - 1.0 / 3.0;
    float integral, third, area;
    flux_ele_gauss(6, 6, x, y, a, nullptr, field_shape_set(3), geo_shape_set(3), integral_rule(3),
                   nullptr, 0, kCoordCartesian, integral, third, area);
    EXPECT_NEAR(area, 1.0f, 1e-6f);
    EXPECT_NEAR(integral, exact, 1e-5);
  }
  {
    // Eight-node quadrilateral on the rectangle [0, 2] x [0, 1].
    const float x[] = {2, 1, 0, 0, 0, 1, 2, 2}, y[] = {1, 1, 1, 0.5f, 0, 0, 0, 0.5f};
    float a[8];
    for (int i = 0; i < 8; ++i) a[i] = static_cast<float>(f(x[i], y[i]));
    const double exact = 2.0 + 4.0 - 1.0 + 8.0 + 1.0 - 4.0 / 3.0;
    float integral, third, area;
    flux_ele_gauss(8, 8, x, y, a, nullptr, field_shape_set(4), geo_shape_set(4), integral_rule(4),
                   nullptr, 0, kCoordCartesian, integral, third, area);
    EXPECT_NEAR(area, 2.0f, 1e-6f);
    EXPECT_NEAR(integral, exact, 1e-5);
  }
}

// The stiffness matrices of second-order elements give the exact energy of a quadratic field.
TEST(ElementMatrix, SecondOrderElementsGiveTheExactEnergyOfAQuadraticField) {
  // A = x^2 - y^2 + x y: |grad A|^2 = (2x + y)^2 + (x - 2y)^2 = 5 (x^2 + y^2).
  auto field = [](float x, float y) { return x * x - y * y + x * y; };
  struct Case {
    int type;
    int n;
    float x[8];
    float y[8];
    double energy;  // ∫ |grad A|^2 dA
  };
  const Case cases[] = {
      // Triangle (0, 0), (1, 0), (0, 1): 5 ∫ (x^2 + y^2) = 5 (1/12 + 1/12).
      {3, 6, {0, 0.5f, 1, 0.5f, 0, 0}, {0, 0, 0, 0.5f, 1, 0.5f}, 5.0 / 6.0},
      // Unit square [0, 1]^2: 5 (1/3 + 1/3).
      {4, 8, {1, 0.5f, 0, 0, 0, 0.5f, 1, 1}, {1, 1, 1, 0.5f, 0, 0, 0, 0.5f}, 10.0 / 3.0},
  };
  for (const Case& c : cases) {
    EleSystem e = integrated(c.type, c.n, c.x, c.y, 0.0f);
    mirror_lower(e);
    double energy = 0.0;
    for (int i = 0; i < c.n; ++i) {
      for (int l = 0; l < c.n; ++l) energy += field(c.x[i], c.y[i]) * e.s[ele_idx(i, l)] * field(c.x[l], c.y[l]);
    }
    EXPECT_NEAR(energy, c.energy, 1e-5) << "type " << c.type;
  }
}

TEST(ModelCoordinates, KernelsWithoutACodeFollowTheModelsCoordinateSystem) {
  const float x[] = {1, 2, 1}, y[] = {0, 0, 1}, a[] = {1, 2, 3};
  for (int coord : {kCoordCartesian, kCoordRz, kCoordPolar}) {
    control().coord_system = coord;
    double own[3], explicit_code[3];
    EXPECT_TRUE(
        calc_ele_rhs(3, 3, x, y, integral_rule(1), field_shape_set(1), field_shape_set(1), own).ok());
    EXPECT_TRUE(calc_ele_rhs(3, 3, x, y, integral_rule(1), field_shape_set(1), field_shape_set(1),
                             coord, explicit_code)
                    .ok());
    EXPECT_EQ(own[0], explicit_code[0]) << coord;
    float i1, t1, a1, i2, t2, a2;
    flux_ele_gauss(3, 3, x, y, a, nullptr, field_shape_set(1), geo_shape_set(1), integral_rule(1),
                   nullptr, 0, i1, t1, a1);
    flux_ele_gauss(3, 3, x, y, a, nullptr, field_shape_set(1), geo_shape_set(1), integral_rule(1),
                   nullptr, 0, coord, i2, t2, a2);
    EXPECT_EQ(i1, i2) << coord;
    EXPECT_EQ(a1, a2) << coord;
  }
}

}  // namespace
}  // namespace quelm::calc
