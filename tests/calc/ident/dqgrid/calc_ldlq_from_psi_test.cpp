// The inductance tables of a flux-linkage grid over two current axes: quotients, the zero
// entries of each line from the clamped spline through the points the rules pick (mirror points
// in front or behind, which currents are used), and psi_0 of the d-axis quotient.
#include <gtest/gtest.h>

#include <cstddef>
#include <utility>
#include <vector>

#include "calc/ident/dqgrid/calc_ldlq_from_psi.h"
#include "model/materials/mc_spline.h"

namespace quelm::calc {
namespace calc_ldlq_from_psi_test {
namespace {

// One knot of the expected spline: x is a current or its mirror, y the inductance there. The lists
// leave out x = 0, since the value at 0 is what the spline has to supply.
struct Pt {
  double x, y;
};

// The clamped spline through the listed points at 0.
double spline_at_zero(const std::vector<Pt>& pts, double s1, double sn) {
  // y2 is written by the coefficient routine through a raw pointer, so it is sized to the points
  // beforehand, while x and y grow by push_back.
  std::vector<double> x, y, y2(pts.size());
  for (const Pt& p : pts) {
    x.push_back(p.x);
    y.push_back(p.y);
  }
  model::mc_spline_coeffs(x.data(), y.data(), static_cast<int>(x.size()), s1, sn, y2.data());
  return model::mc_spline_eval(static_cast<long>(x.size()), x.data(), y.data(), y2.data(), 0.0);
}

struct Tables {
  std::vector<float> pa, pb, la, lb;
};

// PA = LA a and PB = psi0 + LB b over the axes (column by column, axis 1 fastest).
Tables make_tables(const std::vector<float>& a, const std::vector<float>& b,
                   const std::vector<float>& la_line, const std::vector<float>& lb_line,
                   const std::vector<float>& psi0) {
  const std::size_t m = a.size(), n = b.size();
  Tables t;
  t.pa.resize(m * n);
  t.pb.resize(m * n);
  // -99 lies far from every expected inductance, so an entry that the calculation leaves unwritten
  // fails the comparisons.
  t.la.assign(m * n, -99.0f);
  t.lb.assign(m * n, -99.0f);
  for (std::size_t k = 0; k < n; ++k)
    for (std::size_t i = 0; i < m; ++i) {
      // The factor a[i] wipes out la_line at the zero current. Nothing here depends on k, so every
      // column must produce the same LA line.
      t.pa[i + m * k] = la_line[i] * a[i];
      // At b[k] = 0 this leaves psi0[i] alone, which is how a line carries its own psi_0 in the
      // table.
      t.pb[i + m * k] = psi0[i] + lb_line[k] * b[k];
    }
  return t;
}

// psi_nl matters to the test whose second axis has no zero current; the others leave it at 0 and
// still expect the psi_0 found in the table.
void run(Tables& t, const std::vector<float>& a, const std::vector<float>& b, float psi_nl = 0) {
  calc_ldlq_from_psi(static_cast<int>(a.size()), a, static_cast<int>(b.size()), b, t.pa, t.pb,
                     t.la, t.lb, psi_nl);
}

TEST(LdlqFromPsi, ConstantInductancesStayConstantWhereverTheZeroCurrentLies) {
  struct Case {
    const char* what;
    std::vector<float> a, b;
  };
  const Case cases[] = {
      {"zero first on both axes", {0, 5, 10, 15, 20}, {0, 4, 8, 12}},
      {"zero second", {-5, 0, 5, 10, 15}, {-8, -4, 0, 4}},
      {"zero inside", {-15, -10, -5, 0, 5, 10, 15}, {-12, -8, -4, 0, 4, 8}},
      {"zero third from the end", {-15, -10, -5, 0, 5, 10}, {-8, -4, 0, 4, 8}},
      {"zero last", {-15, -10, -5, 0}, {-12, -8, -4, 0}},
      {"three currents, zero first", {0, 5, 10}, {-8, -4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<float> la(c.a.size(), 2.5e-3f), lb(c.b.size(), 4.0e-3f);
    std::vector<float> psi0;
    // The offsets differ by 0.01 from line to line, so subtracting a neighbour's would shift LB by
    // 0.01 / 4 = 2.5e-3 at a current of 4, far beyond the tolerance.
    for (std::size_t i = 0; i < c.a.size(); ++i) psi0.push_back(0.1f + 0.01f * i);
    Tables t = make_tables(c.a, c.b, la, lb, psi0);
    run(t, c.a, c.b);
    for (std::size_t k = 0; k < t.la.size(); ++k) {
      EXPECT_NEAR(t.la[k], 2.5e-3f, 1e-8f) << "LA " << k;
      EXPECT_NEAR(t.lb[k], 4.0e-3f, 1e-7f) << "LB " << k;
    }
  }
}

// The zero entry of an axis-1 line against the spline through the points the rules name.
TEST(LdlqFromPsi, TheAxisOneFillTakesThePointsAndSlopesOfItsRegime) {
  struct Case {
    const char* what;
    std::vector<float> a, l;  // l at the zero entry is not used
    std::vector<Pt> points;
    double s1, sn;
  };
  // The slopes are differences of neighbouring values. In the first case the start slope is (3 -
  // 2) / (2 - 1) = 1 and the end slope (8 - 5) / (4 - 3) = 3. The start slope keeps its sign
  // despite the mirror point, unlike the zero-first case of axis 2, which expects -1.
  const Case cases[] = {
      {"first: the mirror of the second point in front",
       {0, 1, 2, 3, 4}, {0, 2, 3, 5, 8},
       {{-1, 2}, {1, 2}, {2, 3}, {3, 5}, {4, 8}}, 1.0, 3.0},
      {"second: start slope from the two points after it",
       {-1, 0, 1, 2, 3}, {4, 0, 2, 3, 5},
       {{-1, 4}, {1, 2}, {2, 3}, {3, 5}}, 1.0, 2.0},
      {"inside: start slope from the two points below it",
       {-2, -1, 0, 1, 2, 3}, {5, 3, 0, 2, 4, 7},
       {{-2, 5}, {-1, 3}, {1, 2}, {2, 4}, {3, 7}}, -2.0, 3.0},
      {"third from the end: the last current is not used, end slope 0",
       {-2, -1, 0, 1, 2}, {5, 3, 0, 2, 9},
       {{-2, 5}, {-1, 3}, {1, 2}}, -2.0, 0.0},
      {"last: the mirror of the point before it behind, end slope 0",
       {-3, -2, -1, 0}, {6, 4, 3, 0},
       {{-3, 6}, {-2, 4}, {-1, 3}, {1, 3}}, -2.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<float> b = {-1, 0, 1};
    Tables t = make_tables(c.a, b, c.l, {1, 1, 1}, std::vector<float>(c.a.size(), 0.5f));
    run(t, c.a, b);
    // The search has no bound: every case must list an exact 0 among its currents.
    std::size_t z = 0;
    while (c.a[z] != 0.0f) ++z;
    const double want = spline_at_zero(c.points, c.s1, c.sn);
    for (std::size_t k = 0; k < b.size(); ++k)
      EXPECT_NEAR(t.la[z + c.a.size() * k], want, 1e-5) << "column " << k;
  }
}

TEST(LdlqFromPsi, TheAxisTwoFillUsesTheCurrentsBelowZeroOrTheMirrorInFront) {
  struct Case {
    const char* what;
    std::vector<float> b, l;
    std::vector<Pt> points;
    double s1, sn;
  };
  // With zero inside, the last two currents below it give (3 - 4) / (-1 + 2) = -1, and the mirror
  // behind turns this into the end slope +1. The values 50 and -70 are large enough to show if a
  // current above zero slips in.
  const Case cases[] = {
      // Whatever lies above the zero entry is not used.
      {"zero inside", {-3, -2, -1, 0, 1, 2}, {6, 4, 3, 0, 50, -70},
       {{-3, 6}, {-2, 4}, {-1, 3}, {1, 3}}, -2.0, 1.0},
      {"one current below zero: a constant", {-2, 0, 1, 2}, {7, 0, 50, 9}, {{-2, 7}, {2, 7}},
       0.0, 0.0},
      {"zero first", {0, 1, 2, 3}, {0, 2, 3, 5}, {{-1, 2}, {1, 2}, {2, 3}, {3, 5}}, -1.0, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<float> a = {0, 1, 2};
    Tables t = make_tables(a, c.b, {1, 1, 1}, c.l, {0.5f, 0.5f, 0.5f});
    run(t, a, c.b);
    std::size_t z = 0;
    while (c.b[z] != 0.0f) ++z;
    // For the single current below zero, both knots hold 7 and both slopes are 0, so the expected
    // value is 7 despite the 50 next to the zero entry.
    const double want = spline_at_zero(c.points, c.s1, c.sn);
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(t.lb[i + a.size() * z], want, 1e-5);
  }
}

TEST(LdlqFromPsi, EachLineSubtractsItsOwnPsiZeroUnlessOneIsNotPositive) {
  const std::vector<float> a = {0, 10, 20}, b = {-20, -10, 0, 10};
  struct Case {
    const char* what;
    std::vector<float> psi0;
    std::vector<float> subtracted;
  };
  const Case cases[] = {
      {"all positive: each its own", {0.3f, 0.2f, 0.1f}, {0.3f, 0.2f, 0.1f}},
      {"one zero: every line the smallest", {0.3f, 0.0f, 0.1f}, {0.0f, 0.0f, 0.0f}},
      {"one negative: every line the smallest", {0.3f, 0.2f, -0.05f}, {-0.05f, -0.05f, -0.05f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tables t = make_tables(a, b, {1, 1, 1}, {0.002f, 0.002f, 0.002f, 0.002f}, c.psi0);
    run(t, a, b);
    // Column 2 is left out because its current is 0: its entry comes from the spline fill, not
    // from a quotient.
    for (std::size_t i = 0; i < 3; ++i)
      for (std::size_t k : {0u, 1u, 3u}) {
        // For i = 0, k = 0 the flux is 0.3 - 0.002 * 20 = 0.26. Subtracting its own 0.3 gives
        // 0.002; with the smallest value 0 it becomes 0.26 / -20 = -0.013, and with -0.05 it is
        // 0.31 / -20 = -0.0155.
        const double want = (t.pb[i + 3 * k] - c.subtracted[i]) / b[k];
        EXPECT_NEAR(t.lb[i + 3 * k], want, 1e-6) << i << " " << k;
      }
  }
}

TEST(LdlqFromPsi, WithoutZeroDCurrentTheNoLoadFluxIsPsiZero) {
  const std::vector<float> a = {0, 10, 20}, b = {-30, -20, -10};
  Tables t = make_tables(a, b, {1, 1, 1}, {0.002f, 0.002f, 0.002f}, {0.3f, 0.3f, 0.3f});
  // No column holds psi_0 here, so it has to come in as the argument: at -30 the flux is 0.24, and
  // (0.24 - 0.3) / -30 = 0.002. With the default 0 the quotient would be -0.008.
  run(t, a, b, 0.3f);
  for (float v : t.lb) EXPECT_NEAR(v, 0.002f, 1e-7f);
}

}  // namespace
}  // namespace calc_ldlq_from_psi_test
}  // namespace quelm::calc
