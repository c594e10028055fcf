// Generated symmetric positive definite systems of every layout of supernodes, and the check of
// the kept supernodal factor's substitutions against the library's own solves with the same
// factor and against Eigen's simplicial LDL^T of the matrix: shared by the solver's tests and
// its fuzz target (which has no gtest, hence no assertions here).
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "calc/solver/eigen_bridge.h"
#include "platform/parallel_blocks.h"

namespace quelm::test {

// A graph of n unknowns; its matrix couples each edge (i, j) with -c, c in [0.5, 1.5), and has
// the sum of its couplings plus `shift` on the diagonal: diagonally dominant, so positive
// definite and conditioned well enough for solutions alike to 1e-10.
struct Graph {
  int n = 0;
  std::vector<std::pair<int, int>> edges;
  double shift = 0.3;
};

// Numbers in [0, 1) of a fixed sequence.
struct Sequence {
  std::uint64_t state;
  explicit Sequence(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ULL + 1) {}
  double next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) * 0x1.0p-53;
  }
  int below(int k) { return std::min(k - 1, static_cast<int>(next() * k)); }
};

// The upper triangle of the graph's matrix, as the symmetric solver is handed it.
inline calc::RealSparse matrix_of(const Graph& g) {
  Sequence r(static_cast<std::uint64_t>(g.n) + g.edges.size());
  std::vector<double> diag(static_cast<std::size_t>(g.n), g.shift);
  std::vector<calc::RealTriplet> t;
  t.reserve(g.edges.size() + static_cast<std::size_t>(g.n));
  for (const auto& [i, j] : g.edges) {
    if (i == j) continue;
    const double c = 0.5 + r.next();
    t.emplace_back(std::min(i, j), std::max(i, j), -c);
    diag[static_cast<std::size_t>(i)] += c;
    diag[static_cast<std::size_t>(j)] += c;
  }
  for (int i = 0; i < g.n; ++i) t.emplace_back(i, i, diag[static_cast<std::size_t>(i)]);
  calc::RealSparse a(g.n, g.n);
  a.setFromTriplets(t.begin(), t.end());
  a.makeCompressed();
  return a;
}

// `part` as the unknowns of `into` from its end on, coupled to nothing before them.
inline void add(Graph& into, const Graph& part) {
  const int offset = into.n;
  into.n += part.n;
  for (const auto& [i, j] : part.edges) into.edges.emplace_back(i + offset, j + offset);
}

inline Graph chain(int n) {
  Graph g;
  g.n = n;
  for (int i = 0; i + 1 < n; ++i) g.edges.emplace_back(i, i + 1);
  return g;
}

// A k x l grid of quadrilaterals: the five-point stencil, or with both diagonals (the pattern
// of bilinear elements: wider fronts).
inline Graph grid(int k, int l, bool diagonals) {
  Graph g;
  g.n = k * l;
  const auto at = [l](int i, int j) { return i * l + j; };
  for (int i = 0; i < k; ++i) {
    for (int j = 0; j < l; ++j) {
      if (j + 1 < l) g.edges.emplace_back(at(i, j), at(i, j + 1));
      if (i + 1 < k) g.edges.emplace_back(at(i, j), at(i + 1, j));
      if (diagonals && i + 1 < k && j + 1 < l) {
        g.edges.emplace_back(at(i, j), at(i + 1, j + 1));
        g.edges.emplace_back(at(i, j + 1), at(i + 1, j));
      }
    }
  }
  return g;
}

// Each unknown coupled to the next w: supernodes of many columns.
inline Graph band(int n, int w) {
  Graph g;
  g.n = n;
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j <= std::min(n - 1, i + w); ++j) g.edges.emplace_back(i, j);
  }
  return g;
}

inline Graph dense(int n) { return band(n, n); }

// Unknowns coupled to nothing: one-column supernodes with no rows below.
inline Graph isolated(int n) {
  Graph g;
  g.n = n;
  return g;
}

// Every unknown coupled to the last only: one-column supernodes below one root.
inline Graph star(int n) {
  Graph g;
  g.n = n;
  for (int i = 0; i + 1 < n; ++i) g.edges.emplace_back(i, n - 1);
  return g;
}

// The same graph with its unknowns numbered i -> (i + by) mod n.
inline Graph rotated(Graph g, int by) {
  if (g.n == 0) return g;
  for (auto& [i, j] : g.edges) {
    i = (i + by) % g.n;
    j = (j + by) % g.n;
  }
  return g;
}

enum class Ordering { library, dissection, natural };

// The kept factor of `a` with the ordering asked: the library's default (AMD on these
// patterns), the nested dissection of the nonlinear passes, or none; the values moved into the
// planned triangle (`planned`, as the passes do) or handed to the library's factorisation (as
// the time step does).
inline void factorise(calc::KeptSupernodal& llt, const calc::RealSparse& a, Ordering ordering,
                      bool planned) {
  llt.cholmod().print = 0;
  calc::supernodal_single_thread();
  llt.cholmod().nmethods = ordering == Ordering::library ? 0 : 1;
  llt.cholmod().method[0].ordering =
      ordering == Ordering::natural ? CHOLMOD_NATURAL : CHOLMOD_METIS;
  llt.analyzePattern(a);
  if (planned) {
    llt.plan_lower(a);
    llt.factorize_planned(a);
  } else {
    llt.factorize(a);
  }
}

inline bool same_bits(const Eigen::VectorXd& x, const Eigen::VectorXd& y) {
  if (x.size() != y.size()) return false;
  for (Eigen::Index i = 0; i < x.size(); ++i) {
    if (std::bit_cast<std::uint64_t>(x[i]) != std::bit_cast<std::uint64_t>(y[i])) return false;
  }
  return true;
}

inline double relative_difference(const Eigen::VectorXd& x, const Eigen::VectorXd& reference) {
  if (x.size() != reference.size()) return 1.0;
  const double scale = reference.lpNorm<Eigen::Infinity>();
  const double d = (x - reference).lpNorm<Eigen::Infinity>() / (scale > 0.0 ? scale : 1.0);
  return d == d ? d : 1.0;  // not a number: as far off as can be
}

inline Eigen::VectorXd right_side(Eigen::Index n, double phase) {
  Eigen::VectorXd b(n);
  for (Eigen::Index i = 0; i < n; ++i) b[i] = std::cos(0.37 * static_cast<double>(i) + phase) + 0.25;
  return b;
}

// The library's own solve of system `sys` (CHOLMOD_L, CHOLMOD_Lt, CHOLMOD_A) with the kept
// factor.
inline Eigen::VectorXd library_solve(calc::KeptSupernodal& llt, int sys, const Eigen::VectorXd& rhs) {
  Eigen::VectorXd b = rhs;
  cholmod_dense bd = Eigen::viewAsCholmod(b);
  cholmod_dense* xd =
      cholmod_solve(sys, const_cast<cholmod_factor*>(llt.factor()), &bd, &llt.cholmod());
  if (xd == nullptr) return {};
  Eigen::VectorXd x = Eigen::Map<const Eigen::VectorXd>(static_cast<const double*>(xd->x), b.size());
  cholmod_free_dense(&xd, &llt.cholmod());
  return x;
}

// What the check found: the largest relative difference of each substitution from its
// reference (forward: L y = P b against the library's; backward: L^T x = w against the
// library's; both: A x = b against the library's and, when asked, against the simplicial
// LDL^T), and whether the subtrees on threads gave the digits of one thread.
struct SubstitutionCheck {
  bool solved = false;  // the kept factor held, every substitution ran
  double forward = 1.0, backward = 1.0, both = 1.0, simplicial = 0.0;
  bool alike_on_threads = false;
  bool within(double tolerance) const {
    return solved && forward < tolerance && backward < tolerance && both < tolerance &&
           simplicial < tolerance && alike_on_threads;
  }
};

// The check of `llt`, which holds the factor of `a`, with the subtrees on `threads` of `pool`
// (one: on this thread alone).
inline SubstitutionCheck check_substitutions(calc::KeptSupernodal& llt, const calc::RealSparse& a,
                                             platform::BlockThreads& pool, int threads,
                                             bool against_simplicial) {
  using Substitution = calc::KeptSupernodal::Substitution;
  SubstitutionCheck c;
  const Eigen::Index n = a.cols();
  if (llt.info() != Eigen::Success || llt.factor() == nullptr) return c;
  const Eigen::VectorXd b = right_side(n, 0.0), w = right_side(n, 1.0);
  const int* perm = static_cast<const int*>(llt.factor()->Perm);
  Eigen::VectorXd permuted(n);
  for (Eigen::Index k = 0; k < n; ++k) permuted[k] = b[perm[k]];
  Eigen::VectorXd forward = permuted, backward = w, both;
  if (!llt.substitute_kept(Substitution::forward, forward) ||
      !llt.substitute_kept(Substitution::backward, backward) || !llt.solve_kept(b, both)) {
    return c;
  }
  c.forward = relative_difference(forward, library_solve(llt, CHOLMOD_L, permuted));
  c.backward = relative_difference(backward, library_solve(llt, CHOLMOD_Lt, w));
  c.both = relative_difference(both, library_solve(llt, CHOLMOD_A, b));
  if (against_simplicial) {
    calc::SymmetricSolver reference;
    reference.compute(a);
    c.simplicial = reference.info() == Eigen::Success ? relative_difference(both, reference.solve(b)) : 1.0;
  }
  c.solved = true;
  c.alike_on_threads = true;
  if (threads > 1) {
    Eigen::VectorXd f = permuted, k = w, x;
    c.solved = llt.substitute_kept(Substitution::forward, f, &pool, threads) &&
               llt.substitute_kept(Substitution::backward, k, &pool, threads) &&
               llt.solve_kept(b, x, &pool, threads);
    c.alike_on_threads = same_bits(f, forward) && same_bits(k, backward) && same_bits(x, both);
  }
  return c;
}

}  // namespace quelm::test
