// The substitutions with the kept supernodal factor: the library's solution to rounding, and
// the same digits on any number of threads.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "calc/solver/eigen_bridge.h"
#include "platform/parallel_blocks.h"

namespace quelm::calc {
namespace {

// The five-point Laplacian of a k x k grid with a unit diagonal shift on the border and
// slightly uneven coefficients (upper triangle, as the symmetric solver hands it over).
RealSparse grid_matrix(int k) {
  std::vector<RealTriplet> t;
  const auto at = [k](int i, int j) { return i * k + j; };
  for (int i = 0; i < k; ++i) {
    for (int j = 0; j < k; ++j) {
      const int p = at(i, j);
      double diag = (i == 0 || j == 0 || i == k - 1 || j == k - 1) ? 1.0 : 0.0;
      const double right = 1.0 + 0.3 * std::sin(0.1 * p), down = 1.0 + 0.2 * std::cos(0.07 * p);
      if (j + 1 < k) t.emplace_back(p, at(i, j + 1), -right);
      if (i + 1 < k) t.emplace_back(p, at(i + 1, j), -down);
      diag += right + down;
      if (j > 0) diag += 1.0 + 0.3 * std::sin(0.1 * at(i, j - 1));
      if (i > 0) diag += 1.0 + 0.2 * std::cos(0.07 * at(i - 1, j));
      t.emplace_back(p, p, diag);
    }
  }
  RealSparse a(k * k, k * k);
  a.setFromTriplets(t.begin(), t.end());
  a.makeCompressed();
  return a;
}

// The kept factor of `a` as the nonlinear passes make it (the nested dissection, the planned
// lower triangle).
void factorise(KeptSupernodal& llt, const RealSparse& a) {
  llt.cholmod().print = 0;
  supernodal_single_thread();
  llt.cholmod().nmethods = 1;
  llt.cholmod().method[0].ordering = CHOLMOD_METIS;
  llt.analyzePattern(a);
  llt.plan_lower(a);
  llt.factorize_planned(a);
}

bool same_bits(const Eigen::VectorXd& x, const Eigen::VectorXd& y) {
  if (x.size() != y.size()) return false;
  for (Eigen::Index i = 0; i < x.size(); ++i) {
    if (std::bit_cast<std::uint64_t>(x[i]) != std::bit_cast<std::uint64_t>(y[i])) return false;
  }
  return true;
}

// Below the size from which subtrees go apart (a single run) and above it (the subtrees on
// threads, their sums into the top added afterwards).
TEST(SupernodalSubstitution, SolvesAsTheLibraryToRoundingAndAlikeOnAnyThreadCount) {
  for (int k : {40, 110}) {
    SCOPED_TRACE(k);
    const RealSparse a = grid_matrix(k);
    KeptSupernodal llt;
    factorise(llt, a);
    ASSERT_EQ(llt.info(), Eigen::Success);
    Eigen::VectorXd b(a.cols());
    for (Eigen::Index i = 0; i < b.size(); ++i) b[i] = std::cos(0.013 * i) + 0.5;
    const Eigen::VectorXd library = llt.solve(b);
    Eigen::VectorXd serial;
    ASSERT_TRUE(llt.solve_kept(b, serial));
    const double scale = library.lpNorm<Eigen::Infinity>();
    EXPECT_LT((serial - library).lpNorm<Eigen::Infinity>(), 1e-12 * scale);
    // The residual of the substitutions themselves.
    const RealSparse full = a.selfadjointView<Eigen::Upper>();
    EXPECT_LT((full * serial - b).lpNorm<Eigen::Infinity>(), 1e-11 * b.lpNorm<Eigen::Infinity>());
    for (int threads : {2, 3, 8}) {
      platform::BlockThreads pool(threads);
      Eigen::VectorXd x;
      ASSERT_TRUE(llt.solve_kept(b, x, &pool, threads));
      EXPECT_TRUE(same_bits(x, serial)) << threads << " threads";
      // Again on the same room: nothing of the first solve is left in it.
      ASSERT_TRUE(llt.solve_kept(b, x, &pool, threads));
      EXPECT_TRUE(same_bits(x, serial)) << threads << " threads, second solve";
    }
  }
}

// A new analysis of another pattern finds its own subtrees: the solution of the smaller grid
// after the larger one's is as when it came first.
TEST(SupernodalSubstitution, ANewAnalysisFindsItsOwnSubtrees) {
  const RealSparse large = grid_matrix(100), small = grid_matrix(30);
  Eigen::VectorXd b = Eigen::VectorXd::Ones(small.cols());
  KeptSupernodal first;
  factorise(first, small);
  Eigen::VectorXd expected;
  ASSERT_TRUE(first.solve_kept(b, expected));
  KeptSupernodal reused;
  factorise(reused, large);
  Eigen::VectorXd unused;
  ASSERT_TRUE(reused.solve_kept(Eigen::VectorXd::Ones(large.cols()), unused));
  factorise(reused, small);
  Eigen::VectorXd x;
  ASSERT_TRUE(reused.solve_kept(b, x));
  EXPECT_TRUE(same_bits(x, expected));
  // A right-hand side of another size is refused, x left as it was.
  EXPECT_FALSE(reused.solve_kept(Eigen::VectorXd::Ones(5), x));
  EXPECT_EQ(x.size(), small.cols());
}

}  // namespace
}  // namespace quelm::calc
