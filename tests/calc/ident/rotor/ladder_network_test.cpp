// The ladder-network fit of the rotor identification and the numerics beneath it.
#include "calc/ident/rotor/ladder_network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "calc/ident/rotor/rational_fit.h"
#include "io/files/file_units.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace ladder_network_test {
namespace {

class ShownMessages : public MessageSink {
 public:
  void write_mess(std::string_view text) override { shown.emplace_back(text); }
  std::vector<std::string> shown;
};

ShownMessages& capture_messages() {
  auto owned = std::make_unique<ShownMessages>();
  ShownMessages& sink = *owned;
  state().base.messages = std::move(owned);
  return sink;
}

// The impedance of parallel R-L branches at f.
std::complex<double> network_z(const std::vector<LadderBranch>& b, double f) {
  std::complex<double> y{};
  for (const LadderBranch& k : b) y += 1.0 / std::complex<double>(k.r, 2.0 * std::numbers::pi * f * k.l);
  return 1.0 / y;
}

struct Points {
  std::vector<double> f;
  std::vector<std::complex<double>> z;
};

Points sampled(const std::vector<LadderBranch>& b, int m, double f_lo, double f_hi) {
  Points p;
  for (int k = 0; k < m; ++k) {
    const double f = f_lo * std::pow(f_hi / f_lo, k / static_cast<double>(m - 1));
    p.f.push_back(f);
    p.z.push_back(network_z(b, f));
  }
  return p;
}

const std::vector<LadderBranch> kThreeBranches{{1.0, 10.0e-3}, {5.0, 2.0e-3}, {20.0, 0.5e-3}};

}  // namespace

TEST(RationalFitKernel, ZeroRowIsSingularAndPermutationIsInverted) {
  ShownMessages& sink = capture_messages();
  std::vector<double> inverse;
  const std::vector<double> zero_row{1.0, 0.0, 2.0, 0.0};  // by columns: row 2 is zero
  EXPECT_EQ(invert_matrix(zero_row, 2, inverse), 1);
  ASSERT_EQ(sink.shown.size(), 1u);
  EXPECT_EQ(sink.shown[0], " Error in Matrix ");
  const std::vector<double> swap{0.0, 1.0, 1.0, 0.0};
  EXPECT_EQ(invert_matrix(swap, 2, inverse), 0);
  EXPECT_EQ(inverse, swap);
  std::vector<double> x;
  matrix_times_vector(inverse, std::vector<double>{3.0, 4.0}, 2, x);
  EXPECT_EQ(x, (std::vector<double>{4.0, 3.0}));
  EXPECT_EQ(sink.shown.size(), 1u);
}

// Only a zero pivot is singular: the pivots are compared by rows scaled to their largest
// entry, so rows of very different size (the powers of the frequency in the interpolation
// system) are inverted, however small their entries.
TEST(RationalFitKernel, RowsOfVeryDifferentScaleAreInverted) {
  struct Case {
    const char* name;
    std::vector<double> rows;  // row by row
  };
  const std::vector<Case> cases{
      {"diagonal", {1.0, 0.0, 0.0, 1e-20}},
      {"small first row", {2e-18, 1e-18, 1e-18, 1.0, 3.0, 1.0, 1.0, 1.0, 4.0}},
      {"full 3 x 3", {1e-17, 2e-17, 0.0, 3.0, 1.0, 2.0, 0.5, 4.0, 1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShownMessages& sink = capture_messages();
    const int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(c.rows.size()))));
    const auto N = static_cast<std::size_t>(n);
    std::vector<double> by_columns(N * N);
    for (std::size_t i = 0; i < N; ++i)
      for (std::size_t j = 0; j < N; ++j) by_columns[i + N * j] = c.rows[i * N + j];
    std::vector<double> inverse;
    ASSERT_EQ(invert_matrix(by_columns, n, inverse), 0);
    EXPECT_TRUE(sink.shown.empty());
    // inverse x matrix is the identity.
    for (std::size_t i = 0; i < N; ++i)
      for (std::size_t j = 0; j < N; ++j) {
        double v = 0.0;
        for (std::size_t k = 0; k < N; ++k) v += inverse[i + N * k] * by_columns[k + N * j];
        EXPECT_NEAR(v, i == j ? 1.0 : 0.0, 1e-12) << i << ", " << j;
      }
  }
}

TEST(RationalFitKernel, NewtonRootSearch) {
  std::vector<double> d;
  double root = 0.0;
  // x^2 + 1 has no real root: 101 steps without convergence.
  const std::vector<double> no_root{1.0, 0.0, 1.0};
  poly_derivative(no_root, 2, d);
  EXPECT_EQ(newton_real_root(no_root, d, 2, kPoleSearchStart, root), 1);
  // x^2 - 1 from 0: the zero derivative moves the iterate to -0.01, then Newton finds -1.
  const std::vector<double> two_roots{-1.0, 0.0, 1.0};
  poly_derivative(two_roots, 2, d);
  EXPECT_EQ(newton_real_root(two_roots, d, 2, 0.0, root), 0);
  EXPECT_NEAR(root, -1.0, 1e-12);
  // A double root, (x + 2)^2, converges within the steps.
  const std::vector<double> double_root{4.0, 4.0, 1.0};
  poly_derivative(double_root, 2, d);
  EXPECT_EQ(newton_real_root(double_root, d, 2, kPoleSearchStart, root), 0);
  EXPECT_NEAR(root, -2.0, 1e-6);
  // Deflation of (x + 1)(x + 3) by -1 leaves x + 3.
  std::vector<double> c{3.0, 4.0, 1.0};
  deflate_poly(c, -1.0, 2);
  EXPECT_DOUBLE_EQ(c[0], 3.0);
  EXPECT_DOUBLE_EQ(c[1], 1.0);
}

TEST(RationalFitKernel, PartialFractions) {
  std::vector<double> poles, residues;
  // 1 / (1 + s): the pole -1 with residue 1.
  ASSERT_EQ(partial_fractions(1, std::vector<double>{1.0}, std::vector<double>{1.0, 1.0},
                              kPoleSearchStart, poles, residues), 0);
  EXPECT_NEAR(poles[0], -1.0, 1e-9);
  EXPECT_NEAR(residues[0], 1.0, 1e-9);
  // (s + 7) / ((s + 1)(s + 4)) = 2 / (s + 1) - 1 / (s + 4); the pole nearest the start first.
  ASSERT_EQ(partial_fractions(2, std::vector<double>{7.0, 1.0},
                              std::vector<double>{4.0, 5.0, 1.0}, kPoleSearchStart, poles,
                              residues), 0);
  EXPECT_NEAR(poles[0], -1.0, 1e-9);
  EXPECT_NEAR(residues[0], 2.0, 1e-9);
  EXPECT_NEAR(poles[1], -4.0, 1e-9);
  EXPECT_NEAR(residues[1], -1.0, 1e-9);
  // 1 / (1 + s^2): no real pole, the search fails.
  EXPECT_EQ(partial_fractions(2, std::vector<double>{1.0, 0.0},
                              std::vector<double>{1.0, 0.0, 1.0}, kPoleSearchStart, poles,
                              residues), 1);
}

TEST(LadderNetwork, CombinationsInLexicographicOrderAndCountedIn64Bits) {
  std::vector<int> c{1, 2};
  std::vector<std::vector<int>> seen{c};
  while (next_combination(c, 4)) seen.push_back(c);
  const std::vector<std::vector<int>> expected{{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(combination_count(4, 2), 6);
  EXPECT_EQ(combination_count(30, 6), 593775);
  EXPECT_EQ(combination_count(100, 13), 7110542499799200LL);  // 13! alone exceeds 32 bits
  EXPECT_EQ(combination_count(3, 4), 0);
}

TEST(LadderNetwork, KnownThreeBranchNetworkIsRecovered) {
  const Points p = sampled(kThreeBranches, 20, 0.1, 10000.0);
  LadderFit fit(p.f, p.z);
  double error = -1.0;
  ASSERT_EQ(fit.fit(0.001, 3, error, 0), 1);
  EXPECT_LT(error, 0.001);
  ASSERT_EQ(fit.branches().size(), 3u);
  // The poles come in the order Newton finds them from 0.01: the slowest branch first.
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(fit.branches()[k].r, kThreeBranches[k].r, 1e-3 * kThreeBranches[k].r);
    EXPECT_NEAR(fit.branches()[k].l, kThreeBranches[k].l, 1e-3 * kThreeBranches[k].l);
  }
}

TEST(LadderNetwork, AcceptedTableMatchesTheReferenceFile) {
  quelm::test::ScratchDir dir;
  // Three points for three branches: the interpolation is the network itself.
  const Points p = sampled(kThreeBranches, 3, 1.0, 10000.0);
  int unit = 0;
  io::file_open(dir.file("fit.REL"), io::kFormText, io::kModeNew, unit);
  double error = 0.0;
  ASSERT_EQ(kettenleiter(p.f, p.z, 0.001, 3, error, unit), 1);
  io::file_close_keep(unit);
  EXPECT_EQ(quelm::test::read_file(dir.file("fit.REL")),
            quelm::test::read_file(quelm::test::fixture("rotid/ladder_table.txt")));
}

TEST(LadderNetwork, RefusedFits) {
  quelm::test::ScratchDir dir;
  const Points p = sampled(kThreeBranches, 4, 1.0, 1000.0);
  double error = 0.0;
  // More branches than points: no choice, nothing written.
  int unit = 0;
  io::file_open(dir.file("none.REL"), io::kFormText, io::kModeNew, unit);
  EXPECT_EQ(kettenleiter(p.f, p.z, 1.0, 5, error, unit), 0);
  io::file_close_keep(unit);
  EXPECT_EQ(quelm::test::read_file(dir.file("none.REL")), "");
  // One point, one branch: one choice, met exactly, accepted only by a tolerance above its
  // error.
  const Points one = sampled({{2.0, 1.0e-3}, {3.0, 4.0e-3}}, 2, 10.0, 100.0);
  const std::vector<double> f1{one.f[0]};
  const std::vector<std::complex<double>> z1{one.z[0]};
  double e = -1.0;
  ASSERT_EQ(kettenleiter(f1, z1, 1.0e9, 1, e, 0), 1);
  EXPECT_GE(e, 0.0);
  EXPECT_EQ(kettenleiter(f1, z1, e, 1, error, 0), 0);
  EXPECT_EQ(kettenleiter(f1, z1, std::nextafter(e, 1.0e9), 1, error, 0), 1);
  // A point without resistance can never be met.
  Points bad = p;
  bad.z[2] = {0.0, bad.z[2].imag()};
  EXPECT_EQ(kettenleiter(bad.f, bad.z, 1.0e30, 2, error, 0), 0);
}

TEST(LadderNetwork, LargerTolerancesReuseTheEvaluatedChoices) {
  const Points p = sampled(kThreeBranches, 12, 0.1, 10000.0);
  LadderFit fit(p.f, p.z);
  double tolerance = 0.0, error = 0.0;
  // Two branches cannot meet three within 1.5 %; the run widens the tolerance.
  ASSERT_EQ(fit_ladder_network(fit, 2, 0, tolerance, error), 1);
  EXPECT_GT(tolerance, 0.015);
  EXPECT_LT(error, tolerance);
  EXPECT_LE(fit.evaluations(), combination_count(12, 2) + 1);
}

}  // namespace ladder_network_test
}  // namespace quelm::calc
