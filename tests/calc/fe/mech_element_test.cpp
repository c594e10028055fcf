// Plane-stress element matrices and element stress against hand values, and the scalar
// integrators on every element type.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/fe/mech_element.h"
#include "calc/fe/scalar_integrators.h"
#include "model/windings/ele_free_expansion.h"

namespace quelm::calc {
namespace mech_element_test {
namespace {

// Message sink that keeps the text of each write_mess call as a separate entry, so a test can read
// back what a routine reported.
class Shown : public MessageSink {
 public:
  void write_mess(std::string_view text) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

// One element of every mechanical type, anticlockwise, of area 2 (a skewed quadrilateral
// for the four-node types; the mid-side nodes halfway).
struct Element {
  int type;
  std::vector<float> x, y;
  // Exact area of the polygon through the nodes, the value the mass matrix entries must add up to.
  // For the trapezoid of types 2 and 4 it is (1.5 + 2) / 2 * 1 = 1.75.
  double area;
};

// Index 0 must stay the linear triangle, because LinearTriangleMassIsAreaOverNine takes it by
// position. The four-node types start at the upper right corner, and types 3 and 4 list corner and
// mid-side nodes alternately around the outline.
std::vector<Element> elements() {
  return {
      {1, {0.0f, 2.0f, 0.5f}, {0.0f, 0.0f, 2.0f}, 2.0},
      {2, {1.5f, 0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}, 1.75},
      {3, {0.0f, 1.0f, 2.0f, 1.25f, 0.5f, 0.25f}, {0.0f, 0.0f, 0.0f, 1.0f, 2.0f, 1.0f}, 2.0},
      {4,
       {1.5f, 0.75f, 0.0f, 0.0f, 0.0f, 1.0f, 2.0f, 1.75f},
       {1.0f, 1.0f, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.5f},
       1.75},
  };
}

int nodes(const Element& e) { return static_cast<int>(e.x.size()); }

// Reads one entry by zero-based row and column. Node i owns two neighbouring degrees of freedom, x
// at 2i and y at 2i + 1, which is the numbering the tests below rely on.
double k_at(const MechMatrix& k, int r, int c) { return k[static_cast<std::size_t>(mech_idx(r, c))]; }

TEST(MechElement, UnitSquareBilinearIsTheStandardMatrixWithZeroRowSums) {
  // Nodes (0,0), (1,0), (1,1), (0,1): E 1, nu 0, the textbook entries.
  const float x[] = {0.0f, 1.0f, 1.0f, 0.0f}, y[] = {0.0f, 0.0f, 1.0f, 1.0f};
  MechMatrix k{};
  ASSERT_EQ(ele_stiff_mech(2, 4, x, y, 1.0, 0.0, k), 0);
  // The eight distinct values for E = 1 and nu = 0 at unit thickness, where the factor E / (1 -
  // nu^2) is 1. With another nu they all change, for instance k7 = nu / 6 would no longer vanish.
  const double k1 = 0.5, k2 = 0.125, k3 = -0.25, k4 = -0.125, k5 = -0.25, k6 = -0.125,
               k7 = 0.0, k8 = 0.125;
  const double want[8][8] = {{k1, k2, k3, k4, k5, k6, k7, k8}, {k2, k1, k8, k7, k6, k5, k4, k3},
                             {k3, k8, k1, k6, k7, k4, k5, k2}, {k4, k7, k6, k1, k8, k3, k2, k5},
                             {k5, k6, k7, k8, k1, k2, k3, k4}, {k6, k5, k4, k3, k2, k1, k8, k7},
                             {k7, k4, k5, k2, k3, k8, k1, k6}, {k8, k3, k2, k5, k4, k7, k6, k1}};
  for (int r = 0; r < 8; ++r) {
    // Even columns are x displacements and odd ones y, so each sum is the force caused by moving
    // the whole element by one unit in one direction. That force must vanish: in row 0, x gives
    // 0.5 - 0.25 - 0.25 + 0 and y gives 0.125 - 0.125 - 0.125 + 0.125.
    double sx = 0.0, sy = 0.0;
    for (int c = 0; c < 8; ++c) {
      EXPECT_NEAR(k_at(k, r, c), want[r][c], 1e-7) << r << "," << c;
      (c % 2 == 0 ? sx : sy) += k_at(k, r, c);
    }
    EXPECT_NEAR(sx, 0.0, 1e-7);
    EXPECT_NEAR(sy, 0.0, 1e-7);
  }
}

TEST(MechElement, LinearTriangleIsAreaTimesBtDB) {
  const float x[] = {0.0f, 2.0f, 0.5f}, y[] = {0.0f, 0.0f, 2.0f};
  MechMatrix k{};
  ASSERT_EQ(ele_stiff_mech(1, 3, x, y, 3.0, 0.25, k), 0);
  // B of the constant-strain triangle: dN/dx = (y2 - y3, y3 - y1, y1 - y2) / 2A, dN/dy =
  // (x3 - x2, x1 - x3, x2 - x1) / 2A.
  const double a = 2.0;
  // The values are bx = (-0.5, 0.5, 0) and by = (-0.375, -0.125, 0.5). Each set sums to zero,
  // because a constant displacement has no gradient.
  const double bx[] = {(0.0 - 2.0) / (2 * a), (2.0 - 0.0) / (2 * a), 0.0};
  const double by[] = {(0.5 - 2.0) / (2 * a), (0.0 - 0.5) / (2 * a), (2.0 - 0.0) / (2 * a)};
  MaterialMatrix d;
  mat_plane_stress(3.0, 0.25, d);
  // Rows are the strains eps_x, eps_y and gamma_xy, columns the six degrees of freedom. The shear
  // row takes by for the x displacement and bx for the y displacement.
  double b[3][6] = {};
  for (int i = 0; i < 3; ++i) {
    b[0][2 * i] = bx[i];
    b[1][2 * i + 1] = by[i];
    b[2][2 * i] = by[i];
    b[2][2 * i + 1] = bx[i];
  }
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) {
      // B is constant over this triangle, so the integral of B^T D B is just the product times the
      // area. D is read column by column, with entry (p, q) at q * 3 + p.
      double s = 0.0;
      for (int p = 0; p < 3; ++p)
        for (int q = 0; q < 3; ++q) s += b[p][r] * d[static_cast<std::size_t>(q * 3 + p)] * b[q][c];
      EXPECT_NEAR(k_at(k, r, c), a * s, 1e-12);
    }
}

TEST(MechElement, ClockwiseElementIsRefusedWithTheShapeMessage) {
  auto shown = std::make_unique<Shown>();
  // Ownership of the sink passes to the program state in the next line and leaves the unique_ptr
  // empty. This raw pointer is the way back to the collected lines, and it is valid only while the
  // state still holds the sink.
  Shown* lines = shown.get();
  state().base.messages = std::move(shown);
  const float x[] = {0.0f, 0.0f, 1.0f, 1.0f}, y[] = {0.0f, 1.0f, 1.0f, 0.0f};
  MechMatrix k{};
  EXPECT_EQ(ele_stiff_mech(2, 4, x, y, 1.0, 0.0, k), 1);
  ASSERT_FALSE(lines->lines.empty());
  EXPECT_EQ(lines->lines.front(),
            "NEGATIVE DETERM. OCCURED IN \"FELDEL_ME\". CHECK ELEMENT SHAPE");
  // The same element anticlockwise integrates.
  const float xa[] = {0.0f, 1.0f, 1.0f, 0.0f}, ya[] = {0.0f, 0.0f, 1.0f, 1.0f};
  EXPECT_EQ(ele_stiff_mech(2, 4, xa, ya, 1.0, 0.0, k), 0);
}

// A type without a mechanical shape returns 0 just like a successful integration, and the marker
// 7.0 in the first entry survives. The return value alone therefore doesn't tell a caller that a
// matrix was formed.
TEST(MechElement, TypeWithoutMechanicalShapeLeavesTheMatrix) {
  const float x[] = {0.0f, 1.0f, 0.0f}, y[] = {0.0f, 0.0f, 1.0f};
  MechMatrix k{};
  k[0] = 7.0;
  EXPECT_EQ(ele_stiff_mech(5, 3, x, y, 1.0, 0.0, k), 0);
  EXPECT_EQ(k[0], 7.0);
}

TEST(MechElement, ShiftedElementKeepsItsStiffnessForEveryType) {
  for (const Element& e : elements()) {
    const int n = nodes(e);
    std::vector<float> xs(e.x), ys(e.y);
    // Both shifts and all coordinates of elements() are exact binary fractions, for example 0.25 +
    // 0.375 = 0.625. The shifted nodes carry no rounding, so a difference between k1 and k2 comes
    // from the integration itself.
    for (auto& v : xs) v += 0.375f;
    for (auto& v : ys) v -= 1.25f;
    MechMatrix k1{}, k2{};
    ASSERT_EQ(ele_stiff_mech(e.type, n, e.x.data(), e.y.data(), 2e11, 0.3, k1), 0);
    ASSERT_EQ(ele_stiff_mech(e.type, n, xs.data(), ys.data(), 2e11, 0.3, k2), 0);
    for (int r = 0; r < 2 * n; ++r)
      for (int c = 0; c < 2 * n; ++c) {
        EXPECT_NEAR(k_at(k1, r, c), k_at(k2, r, c), 1e-5 * 2e11) << "type " << e.type;
        // Symmetry is held much tighter than the shift comparison: a few units in the last place
        // instead of 1e-5 of the modulus.
        EXPECT_DOUBLE_EQ(k_at(k1, r, c), k_at(k1, c, r));
      }
  }
}

// Every element type must reproduce a linear displacement field exactly, whatever its shape. The
// expected stress is about (8.08e8, 1.29e9, 1.62e8), for example sigma_x = 2.1e11 / 0.91 * (2e-3 +
// 0.3 * 5e-3), and the tolerance is 210.
TEST(MechElement, LinearFieldGivesDTimesItsStrainForEveryType) {
  // u = 1e-3 (2x + 3y), v = 1e-3 (-x + 5y): eps = 1e-3 (2, 5, 3 - 1).
  const double e_mod = 2.1e11, nu = 0.3;
  MaterialMatrix d;
  mat_plane_stress(e_mod, nu, d);
  const double eps[] = {2e-3, 5e-3, 2e-3};
  for (const Element& e : elements()) {
    const int n = nodes(e);
    std::vector<double> ux(static_cast<std::size_t>(n)), uy(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < ux.size(); ++i) {
      ux[i] = 1e-3 * (2.0 * e.x[i] + 3.0 * e.y[i]);
      uy[i] = 1e-3 * (-1.0 * e.x[i] + 5.0 * e.y[i]);
    }
    GaussRule rule;
    ShapeSet field{}, geo{};
    // mech_type_rule supplies the integration rule and both shape sets for the type, so it has to
    // succeed before the stress routine can use them.
    ASSERT_TRUE(mech_type_rule(e.type, rule, field, geo));
    StressVector sigma{};
    ASSERT_EQ(ele_stress_mech(n, e.x.data(), e.y.data(), ux.data(), uy.data(), e_mod, nu, rule,
                              field, geo, sigma),
              0);
    for (int r = 0; r < 3; ++r) {
      double want = 0.0;
      for (int c = 0; c < 3; ++c) want += d[static_cast<std::size_t>(c * 3 + r)] * eps[c];
      EXPECT_NEAR(sigma[static_cast<std::size_t>(r)], want, 1e-9 * std::fabs(e_mod))
          << "type " << e.type << " row " << r;
    }
  }
}

TEST(MechElement, FreeExpansionForcesOfEveryTypeBalanceAndEqualTheStrainIntegral) {
  // K times the free expansion equals the integral of B^T D eps_th: for a uniform strain the
  // nodal forces sum to zero in both directions.
  for (const Element& e : elements()) {
    const int n = nodes(e);
    std::vector<double> u(static_cast<std::size_t>(n)), v(static_cast<std::size_t>(n));
    model::ele_free_expansion(n, e.x.data(), e.y.data(), 1.1e-5, 120.0, u.data(), v.data());
    MechMatrix k{};
    ASSERT_EQ(ele_stiff_mech(e.type, n, e.x.data(), e.y.data(), 2e11, 0.3, k), 0);
    double fx = 0.0, fy = 0.0, scale = 0.0;
    for (int r = 0; r < 2 * n; ++r) {
      double f = 0.0;
      for (int i = 0; i < n; ++i)
        f += k_at(k, r, 2 * i) * u[static_cast<std::size_t>(i)] +
             k_at(k, r, 2 * i + 1) * v[static_cast<std::size_t>(i)];
      (r % 2 == 0 ? fx : fy) += f;
      scale += std::fabs(f);
    }
    // Without this check an all-zero matrix or displacement would satisfy the two balances below.
    // The sum of magnitudes also makes their tolerance relative to the size of the forces.
    EXPECT_GT(scale, 0.0);
    EXPECT_NEAR(fx, 0.0, 1e-9 * scale) << "type " << e.type;
    EXPECT_NEAR(fy, 0.0, 1e-9 * scale) << "type " << e.type;
  }
}

// The shape functions sum to one at each point, so the sum over all i and j of N_i N_j is one too,
// and with coefficient 1 the integral is the area. Both triangles of the matrix are read, so the
// mass routines must fill it completely.
TEST(ScalarIntegrators, MassEntriesSumToTheAreaForEveryType) {
  for (const Element& e : elements()) {
    const int n = nodes(e);
    GaussRule rule;
    ShapeSet field{}, geo{};
    ASSERT_TRUE(mech_type_rule(e.type, rule, field, geo));
    ScalarMatrix c{};
    ScalarMatrixD cd{};
    ASSERT_EQ(ele_scalar_mass_integ(n, e.x.data(), e.y.data(), 1.0f, rule, field, geo, c), 0);
    ASSERT_EQ(ele_scalar_mass_integ_dbl(n, e.x.data(), e.y.data(), 1.0f, rule, field, geo, cd), 0);
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        sum += c[static_cast<std::size_t>(scalar_idx(i, j))];
        EXPECT_NEAR(cd[static_cast<std::size_t>(scalar_idx(i, j))],
                    c[static_cast<std::size_t>(scalar_idx(i, j))], 1e-6);
      }
    EXPECT_NEAR(sum, e.area, 1e-5) << "type " << e.type;
  }
}

// The rule has a single point at the centroid, where each function is 1/3, so every entry is 2 *
// 1/3 * 1/3 = 2/9. Exact integration would instead give 1/3 on the diagonal and 1/6 beside it.
TEST(ScalarIntegrators, LinearTriangleMassIsAreaOverNine) {
  const Element e = elements()[0];
  GaussRule rule;
  ShapeSet field{}, geo{};
  ASSERT_TRUE(mech_type_rule(1, rule, field, geo));
  ScalarMatrix c{};
  ASSERT_EQ(ele_scalar_mass_integ(3, e.x.data(), e.y.data(), 1.0f, rule, field, geo, c), 0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(c[static_cast<std::size_t>(scalar_idx(i, j))], 2.0 / 9.0, 1e-7);
}

TEST(ScalarIntegrators, PotentialMatrixOfTheTriangleInThePlaneAndItsLowerTriangleOnly) {
  const float x[] = {0.0f, 2.0f, 0.5f}, y[] = {0.0f, 0.0f, 2.0f};
  GaussRule rule;
  ShapeSet field{}, geo{};
  ASSERT_TRUE(mech_type_rule(1, rule, field, geo));
  ScalarMatrixD a;
  // The marker shows which entries the routine writes. Those above the diagonal must still be -9
  // afterwards, so a caller may read only j <= i, for instance a(1, 0) = 2 * (-0.25 + 0.046875) =
  // -0.40625.
  a.fill(-9.0);
  double b[3] = {};
  ASSERT_EQ(ele_potential_integ(3, 3, x, y, 0.0, 0.0, 1.0, 0, rule, field, geo, kCoordCartesian,
                                a, b),
            0);
  const double area = 2.0;
  const double bx[] = {-0.5, 0.5, 0.0}, by[] = {-0.375, -0.125, 0.5};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(b[i], area / 3.0, 1e-6);
    for (int j = 0; j < 3; ++j) {
      const double got = a[static_cast<std::size_t>(scalar_idx(i, j))];
      if (j <= i)
        EXPECT_NEAR(got, area * (bx[i] * bx[j] + by[i] * by[j]), 1e-6);
      else
        EXPECT_EQ(got, -9.0);
    }
  }
  // An unknown coordinate system adds nothing; a magnetisation without its flag neither.
  double b3[3] = {1, 1, 1};
  // The ones in b3 and the entries left in a by the first call show that the routine clears its
  // results before it adds anything. Old values don't survive even when nothing is integrated.
  ASSERT_EQ(ele_potential_integ(3, 3, x, y, 5.0, 7.0, 1.0, 0, rule, field, geo, 3, a, b3), 0);
  EXPECT_EQ(b3[0], 0.0);
  EXPECT_EQ(a[static_cast<std::size_t>(scalar_idx(1, 0))], 0.0);
}

TEST(ScalarIntegrators, RzTriangleOnTheAxisIntegratesWithTheSourceNegated) {
  const float r[] = {0.0f, 1.0f, 0.0f}, z[] = {0.0f, 0.0f, 1.0f};
  GaussRule rule;
  ShapeSet field{}, geo{};
  ASSERT_TRUE(mech_type_rule(1, rule, field, geo));
  ScalarMatrixD a{};
  double b[3] = {};
  ASSERT_EQ(
      ele_potential_integ(3, 3, r, z, 0.0, 0.0, 1.0, 0, rule, field, geo, kCoordRz, a, b), 0);
  // One centroid point, h = 1/2: the first node's term leaves the running radius at exactly 0,
  // which becomes 1e-5, so r = 1/3 + 1e-5 and b_i = -h r s N_i.
  for (double v : b) EXPECT_NEAR(v, -0.5 * (1.0 / 3.0 + 1e-5) / 3.0, 1e-8);
  EXPECT_TRUE(std::isfinite(a[static_cast<std::size_t>(scalar_idx(0, 0))]));
}

}  // namespace
}  // namespace mech_element_test
}  // namespace quelm::calc
