// The substitutions with the kept supernodal factor: the library's solution to rounding, an
// independent factorisation's on every layout of supernodes, and the same digits on any number
// of threads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "calc/solver/eigen_bridge.h"
#include "platform/parallel_blocks.h"
#include "support/supernodal_check.h"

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
  ::quelm::test::factorise(llt, a, ::quelm::test::Ordering::dissection, true);
}

using ::quelm::test::same_bits;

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

// Every substitution within 1e-10 of its reference, the threads' digits those of one thread.
void expect_alike(const ::quelm::test::SubstitutionCheck& check) {
  ASSERT_TRUE(check.solved);
  EXPECT_LT(check.forward, 1e-10);
  EXPECT_LT(check.backward, 1e-10);
  EXPECT_LT(check.both, 1e-10);
  EXPECT_LT(check.simplicial, 1e-10);
  EXPECT_TRUE(check.alike_on_threads);
}

// Generated systems of every layout of supernodes: forward (L y = P b) and backward
// (L^T x = w) against the library's own triangular solves with the same factor, both (A x = b)
// against the library's solve and against Eigen's simplicial LDL^T of the matrix (another
// ordering, another factorisation), to 1e-10; with the subtrees on four threads the digits of
// one. From 8000 unknowns subtrees go apart: long chains of small supernodes, wide fronts,
// one-column supernodes with no row or one row below, a dense block above a sparse one, parts
// with no coupling among them, in the library's ordering and in the dissection of the passes.
TEST(SupernodalSubstitution, SolvesAsAnIndependentFactorisationOnEveryLayoutOfSupernodes) {
  using namespace ::quelm::test;
  using ::quelm::test::factorise;
  // A grid whose first `conductors` unknowns are each coupled to a row of it, as the current of
  // a solid conductor to the nodes of its cross-section.
  const auto under_conductors = [](int k, int conductors) {
    Graph g = isolated(conductors);
    add(g, grid(k, k, true));
    for (int c = 0; c < conductors; ++c) {
      for (int j = 0; j < k; ++j) g.edges.emplace_back(c, conductors + (c * k / conductors) * k + j);
      if (c + 1 < conductors) g.edges.emplace_back(c, c + 1);
    }
    return g;
  };
  // Each unknown coupled to three of the next 30 and one in 500 to one anywhere.
  const auto scattered = [](int n) {
    Graph g = isolated(n);
    Sequence r(7);
    for (int i = 0; i < n; ++i) {
      for (int e = 0; e < 3; ++e) g.edges.emplace_back(i, std::min(n - 1, i + 1 + r.below(30)));
      if (i % 500 == 0) g.edges.emplace_back(i, r.below(n));
    }
    return g;
  };
  // Disconnected parts of every kind.
  const auto parts = [] {
    Graph g = grid(90, 90, false);
    for (const Graph& p : {chain(2000), dense(60), isolated(40), star(300), band(500, 12)}) add(g, p);
    return g;
  };
  struct Case {
    std::string name;
    std::function<Graph()> graph;
  };
  const std::vector<Case> cases = {
      {"one unknown", [] { return isolated(1); }},
      {"two coupled", [] { return chain(2); }},
      {"small chain", [] { return chain(17); }},
      {"small dense", [] { return dense(9); }},
      {"dense block", [] { return dense(240); }},
      {"grid 40x40", [] { return grid(40, 40, false); }},
      {"long chain", [] { return chain(30000); }},
      {"one-column supernodes, no rows below", [] { return isolated(9000); }},
      {"one-column supernodes below one root", [] { return star(12000); }},
      {"wide band", [] { return band(9000, 40); }},
      {"grid 150x150", [] { return grid(150, 150, false); }},
      {"element grid 100x100", [] { return grid(100, 100, true); }},
      {"grid under dense conductor rows", [&] { return under_conductors(95, 24); }},
      {"scattered couplings", [&] { return scattered(20000); }},
      {"disconnected parts", [&] { return parts(); }},
      {"disconnected parts renumbered", [&] { return rotated(parts(), 5000); }},
  };
  platform::BlockThreads pool(4);
  for (const Case& c : cases) {
    const RealSparse a = matrix_of(c.graph());
    for (Ordering ordering : {Ordering::library, Ordering::dissection}) {
      SCOPED_TRACE(c.name + (ordering == Ordering::library ? ", library's ordering" : ", dissection"));
      KeptSupernodal llt;
      factorise(llt, a, ordering, true);
      ASSERT_EQ(llt.info(), Eigen::Success);
      expect_alike(check_substitutions(llt, a, pool, 4, true));
    }
  }
}

// The steps of a turning rotor: each step's pattern is analysed anew and factorised by the
// library, of as many unknowns and here of as many supernodes as the step before, but another
// tree (the same parts in another order). Its solves take its own subtrees: on the subtrees of
// the pattern before, a supernode's rows fell in another subtree's columns, the solution was
// wrong (by 11 % here) or the heap overwritten before the room of the sums.
TEST(SupernodalSubstitution, APatternOfAsManySupernodesAfterAnotherTakesItsOwnSubtrees) {
  using namespace ::quelm::test;
  using ::quelm::test::factorise;
  Graph before = grid(90, 90, true);
  add(before, chain(3000));
  Graph after = chain(3000);
  add(after, grid(90, 90, true));
  const RealSparse a = matrix_of(before), next = matrix_of(after);
  ASSERT_EQ(a.cols(), next.cols());
  platform::BlockThreads pool(4);
  for (bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "subtrees on threads" : "one thread");
    KeptSupernodal llt;
    factorise(llt, a, Ordering::natural, false);
    ASSERT_EQ(llt.info(), Eigen::Success);
    const std::size_t supernodes = llt.factor()->nsuper;
    Eigen::VectorXd x;
    ASSERT_TRUE(llt.solve_kept(right_side(a.cols(), 0.0), x, threaded ? &pool : nullptr, 4));
    factorise(llt, next, Ordering::natural, false);
    ASSERT_EQ(llt.info(), Eigen::Success);
    ASSERT_EQ(llt.factor()->nsuper, supernodes);
    expect_alike(check_substitutions(llt, next, pool, 4, true));
  }
}

}  // namespace
}  // namespace quelm::calc
