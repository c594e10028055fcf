// Shape functions of every element family and the integration rules of the reference elements.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calc/fe/gauss_rules.h"
#include "calc/fe/shape_functions.h"
#include "model/geometry/tri_shape.h"

namespace quelm::calc {
namespace {

// One row per field shape family, so that the tests can run the same identities over all of them.
// Function numbers passed to the set run from 1 to nodes.
struct Family {
  const char* name;
  ShapeSet set;
  int nodes;
  bool triangle;
  // False for the hierarchical triangle: its three vertex functions already sum to one, and
  // functions 4 to 6 come on top of them.
  bool partition_of_unity;
};

// The table is built on the first call and lives to the end of the program, so the returned
// reference stays valid.
const std::vector<Family>& families() {
  static const std::vector<Family> f = {
      {"linear triangle", field_shape_set(1), 3, true, true},
      {"bilinear", field_shape_set(2), 4, false, true},
      {"six-node triangle", field_shape_set(3), 6, true, true},
      {"eight-node quadrilateral", field_shape_set(4), 8, false, true},
      {"hierarchical triangle", field_shape_set(5), 6, true, false},
  };
  return f;
}

// The last point lies outside the reference triangle but inside the square. The identities tested
// are polynomial ones and hold there as well.
const float kPoints[][2] = {{0.1f, 0.2f}, {0.3f, 0.6f}, {0.25f, 0.25f}, {-0.7f, 0.4f}};

TEST(ShapeFunctions, SumToOneAndTheirDerivativesToZero) {
  for (const auto& fam : families()) {
    if (!fam.partition_of_unity) continue;
    for (const auto& p : kPoints) {
      float sum = 0.0f, dsum = 0.0f, esum = 0.0f;
      for (int i = 1; i <= fam.nodes; ++i) {
        sum += fam.set.val(i, p[0], p[1]);
        dsum += fam.set.dxi(i, p[0], p[1]);
        esum += fam.set.deta(i, p[0], p[1]);
      }
      EXPECT_NEAR(sum, 1.0f, 1e-6f) << fam.name;
      EXPECT_NEAR(dsum, 0.0f, 1e-6f) << fam.name;
      EXPECT_NEAR(esum, 0.0f, 1e-6f) << fam.name;
    }
  }
}

TEST(ShapeFunctions, HierarchicalTriangleVertexFunctionsSumToOne) {
  const ShapeSet h = field_shape_set(5);
  for (const auto& p : kPoints) {
    EXPECT_NEAR(h.val(1, p[0], p[1]) + h.val(2, p[0], p[1]) + h.val(3, p[0], p[1]), 1.0f, 1e-6f);
  }
}

TEST(ShapeFunctions, DerivativesMatchDifferenceQuotients) {
  const double h = 1e-3;
  for (const auto& fam : families()) {
    for (const auto& p : kPoints) {
      for (int i = 1; i <= fam.nodes; ++i) {
        // Central difference over a step of 0.002. Its own error falls with h squared, while
        // rounding in the two values is magnified by 1 / (2h) = 500, which is why the tolerance is
        // much wider than in the sum tests.
        const double dxi = (fam.set.val(i, p[0] + h, p[1]) - fam.set.val(i, p[0] - h, p[1])) / (2 * h);
        const double deta = (fam.set.val(i, p[0], p[1] + h) - fam.set.val(i, p[0], p[1] - h)) / (2 * h);
        EXPECT_NEAR(fam.set.dxi(i, p[0], p[1]), dxi, 2e-3) << fam.name << " node " << i;
        EXPECT_NEAR(fam.set.deta(i, p[0], p[1]), deta, 2e-3) << fam.name << " node " << i;
      }
    }
  }
}

TEST(ShapeFunctions, EachNodalFunctionIsOneAtItsNodeAndZeroAtTheOthers) {
  // Type 5 is left out because its functions 4 to 6 are not tied to a node value of one.
  for (int type = 1; type <= 4; ++type) {
    float xi[9], eta[9];
    ele_type_tab(type, xi, eta);
    const int n = type == 1 ? 3 : type == 2 ? 4 : type == 3 ? 6 : 8;
    for (int i = 1; i <= n; ++i) {
      for (int j = 0; j < n; ++j) {
        // Functions count from 1 but the coordinate table from 0, so function i belongs to entry i
        // - 1.
        EXPECT_NEAR(shape_val(type, i, xi[j], eta[j]), i == j + 1 ? 1.0f : 0.0f, 1e-6f)
            << "type " << type << " function " << i << " at node " << j + 1;
      }
    }
  }
}

TEST(ShapeFunctions, NodeNumbersOutsideTheFamilyBehaveAsNodeOne) {
  for (const auto& fam : families()) {
    for (int bad : {0, -3, fam.nodes + 1}) {
      EXPECT_EQ(fam.set.val(bad, 0.2f, 0.3f), fam.set.val(1, 0.2f, 0.3f)) << fam.name;
      EXPECT_EQ(fam.set.dxi(bad, 0.2f, 0.3f), fam.set.dxi(1, 0.2f, 0.3f)) << fam.name;
    }
  }
  // Node 1 of the triangle has the function 1 - 0.2 - 0.3 = 0.5, whose derivative in the second
  // coordinate is -1. Both out-of-range numbers must give exactly these.
  EXPECT_EQ(model::tri_shape(4, 0.2f, 0.3f), 0.5f);
  EXPECT_EQ(model::tri_shape_dl2(0, 0.2f, 0.3f), -1.0f);
}

TEST(ShapeDispatch, FieldAndGeometryFamiliesFollowTheType) {
  // Field functions: 6 and 7 fall back to the linear triangle, 5 is the hierarchical triangle.
  EXPECT_FLOAT_EQ(shape_val(1, 1, 0.25f, 0.25f), 0.5f);
  EXPECT_FLOAT_EQ(shape_val(1, 2, 0.25f, 0.25f), 0.25f);
  EXPECT_FLOAT_EQ(shape_val(1, 3, 0.25f, 0.25f), 0.25f);
  for (int type : {6, 7, 0, 99}) EXPECT_FLOAT_EQ(shape_val(type, 1, 0.25f, 0.25f), 0.5f);
  // At the middle of the side opposite vertex 1 the first vertex function is 0 and the other two
  // are 0.5. Function 5 gives 0.5 * 0.5 = 0.25 there, while 4 and 6 vanish.
  EXPECT_FLOAT_EQ(shape_val(5, 5, 0.5f, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(shape_val(5, 4, 0.5f, 0.5f), 0.0f);
  EXPECT_FLOAT_EQ(shape_val(5, 6, 0.5f, 0.5f), 0.0f);
  // Geometry functions: 5 uses the linear triangle, 6 the bilinear, 7 the six-node triangle.
  EXPECT_FLOAT_EQ(geo_shape_val(5, 4, 0.5f, 0.5f), geo_shape_val(1, 1, 0.5f, 0.5f));
  EXPECT_FLOAT_EQ(geo_shape_val(6, 3, 0.2f, 0.4f), shape_q4(3, 0.2f, 0.4f));
  EXPECT_FLOAT_EQ(geo_shape_dxi(7, 4, 0.2f, 0.4f), shape_t6_dl1(4, 0.2f, 0.4f));
  EXPECT_FLOAT_EQ(geo_shape_deta(4, 6, 0.2f, 0.4f), shape_q8_dl2(6, 0.2f, 0.4f));
}

TEST(ShapeDispatch, GeometryNodesTypeTableAndNames) {
  // Types 6 and 7 have geometry functions but report no geometry nodes, so a loop bounded by this
  // count does nothing for them.
  const int expected[] = {0, 3, 4, 6, 8, 3, 0, 0, 0};
  for (int type = 0; type <= 8; ++type) EXPECT_EQ(ele_geo_nodes(type), expected[type]);
  // Type 7 writes a ninth entry, so the arrays passed to ele_type_tab need nine places. The sevens
  // show that type 8 leaves them untouched.
  float xi[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7}, eta[9] = {};
  ele_type_tab(8, xi, eta);
  EXPECT_EQ(xi[0], 7.0f);
  ele_type_tab(7, xi, eta);
  EXPECT_EQ(xi[8], 0.0f);
  EXPECT_EQ(eta[8], 0.5f);
  EXPECT_EQ(ele_type_name(3), "square triangle");
  EXPECT_EQ(ele_type_name(5), "6 DOF triangle");
  EXPECT_EQ(ele_type_name(6), "");
}

// ∫ xi^a eta^b over the reference triangle = a! b! / (a + b + 2)!.
double triangle_monomial(int a, int b) {
  // tgamma(n + 1) is n!, so the last factor is (a + b + 2)!. For a = b = 0 the result is 1/2, the
  // area of the triangle.
  return std::tgamma(a + 1) * std::tgamma(b + 1) / std::tgamma(a + b + 3);
}

// ∫ xi^a eta^b over [-1, 1]^2.
double square_monomial(int a, int b) {
  // Odd powers cancel over the symmetric interval. Even ones give 2 / (k + 1), so k = 2 yields 2/3
  // and k = 0 the length 2.
  auto one = [](int k) { return k % 2 == 1 ? 0.0 : 2.0 / (k + 1); };
  return one(a) * one(b);
}

TEST(GaussRules, TriangleRulesIntegratePolynomialsExactlyToTheirDegree) {
  struct Case {
    int npts;
    int degree;
  };
  // Here the degree limits the sum a + b. The tests pass an odd type to get a triangle rule and an
  // even one for a quadrilateral rule.
  for (const Case c : {Case{1, 1}, Case{3, 2}, Case{4, 3}, Case{7, 5}}) {
    float xi[16], eta[16], w[16];
    gauss_tri(3, c.npts, xi, eta, w);
    for (int a = 0; a <= c.degree; ++a) {
      for (int b = 0; a + b <= c.degree; ++b) {
        double sum = 0.0;
        // pow(0, 0) is 1, so points with a zero coordinate still count in the constant term.
        for (int k = 0; k < c.npts; ++k) sum += w[k] * std::pow(xi[k], a) * std::pow(eta[k], b);
        EXPECT_NEAR(sum, triangle_monomial(a, b), 2e-7) << c.npts << " points, xi^" << a << " eta^" << b;
      }
    }
  }
}

TEST(GaussRules, TriangleRulesAreNotExactBeyondTheirDegree) {
  float xi[16], eta[16], w[16];
  // The mid-side points with weight 1/6 give (0.125 + 0.125) / 6 = 0.0417 for xi^3, against the
  // exact 3! / 5! = 0.05.
  gauss_tri(1, 3, xi, eta, w);
  double sum = 0.0;
  for (int k = 0; k < 3; ++k) sum += w[k] * std::pow(xi[k], 3);
  EXPECT_GT(std::fabs(sum - triangle_monomial(3, 0)), 1e-3);
}

TEST(GaussRules, QuadrilateralRulesIntegratePolynomialsExactlyToTheirDegree) {
  struct Case {
    int npts;
    int degree;  // per direction
  };
  // A product of n-point Gauss rules is exact to degree 2n - 1 in each direction separately, so a
  // and b may both reach the limit: 4 points are 2 x 2 and integrate xi^3 eta^3.
  for (const Case c : {Case{1, 1}, Case{4, 3}, Case{9, 5}, Case{16, 7}}) {
    float xi[16], eta[16], w[16];
    gauss_tri(2, c.npts, xi, eta, w);
    for (int a = 0; a <= c.degree; ++a) {
      for (int b = 0; b <= c.degree; ++b) {
        double sum = 0.0;
        for (int k = 0; k < c.npts; ++k) sum += w[k] * std::pow(xi[k], a) * std::pow(eta[k], b);
        EXPECT_NEAR(sum, square_monomial(a, b), 3e-6) << c.npts << " points, xi^" << a << " eta^" << b;
      }
    }
  }
}

TEST(GaussRules, PointOrderWeightsAndRefusedCounts) {
  float xi[16], eta[16], w[16];
  // xi runs fastest in the product rules.
  gauss_tri(4, 4, xi, eta, w);
  EXPECT_FLOAT_EQ(xi[0], -0.57735026f);
  EXPECT_FLOAT_EQ(xi[1], 0.57735026f);
  EXPECT_FLOAT_EQ(eta[1], -0.57735026f);
  // Even type, one point: the centre with weight 4.
  gauss_tri(6, 1, xi, eta, w);
  EXPECT_EQ(xi[0], 0.0f);
  EXPECT_EQ(w[0], 4.0f);
  // Type 3, three points: the mid-side points.
  gauss_tri(3, 3, xi, eta, w);
  EXPECT_FLOAT_EQ(xi[0], 0.5f);
  EXPECT_FLOAT_EQ(eta[0], 0.0f);
  EXPECT_FLOAT_EQ(eta[1], 0.5f);
  // The 4-point triangle rule: a negative centre weight, the sum 0.5.
  gauss_tri(1, 4, xi, eta, w);
  EXPECT_LT(w[0], 0.0f);
  EXPECT_NEAR(w[0] + w[1] + w[2] + w[3], 0.5f, 1e-7f);
  // Counts without a rule of the family write nothing.
  for (const auto& [type, npts] : {std::pair{2, 3}, std::pair{1, 9}, std::pair{1, 2}, std::pair{4, 5}}) {
    float x[16], y[16], ww[16];
    std::fill_n(x, 16, -9.0f);
    std::fill_n(ww, 16, -9.0f);
    gauss_tri(type, npts, x, y, ww);
    EXPECT_EQ(x[0], -9.0f) << type << " " << npts;
    EXPECT_EQ(ww[0], -9.0f);
  }
}

TEST(GaussRules, PointCountsPerType) {
  // The two counts differ: type 4 has 9 points in one and 4 in the other, and types 6 and 7 have a
  // count only in the first. An entry of -1 means that the routine leaves its argument as it was.
  const int elem[] = {-1, 1, 4, 3, 9, 3, 16, 7, -1};
  const int integ[] = {-1, 1, 4, 3, 4, 3, -1, -1, -1};
  for (int type = 0; type <= 8; ++type) {
    int n = -1;
    num_gauss_pts(type, n);
    EXPECT_EQ(n, elem[type]) << type;
    int c = -1;
    ele_gauss_count(type, c);
    EXPECT_EQ(c, integ[type]) << type;
  }
}

}  // namespace
}  // namespace quelm::calc
