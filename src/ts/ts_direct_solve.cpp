#include "ts/ts_direct_solve.h"

#include <Eigen/KLUSupport>
#include <Eigen/UmfPackSupport>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <cstdio>

#include "calc/solver/eigen_bridge.h"
#include "calc/solver/field_status.h"
#include "ts/ts_sys_store.h"
#include "ts/ts_system.h"
#include "ts/ts_triplets.h"

namespace quelm::ts {

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

}  // namespace

// An unsymmetric solver with the pattern its analysis was made for.
template <class Solver>
struct KeptLu {
  Solver solver;
  calc::LuAnalysis kept;
  std::vector<double> values;  // of the matrix the factors are of (empty: none)
};

// The combined matrix M_c + f M_d of one side, kept with the value position of every entry of
// both lists in it (`slot`, -1 for an entry outside n x n). Lists that hold the same positions
// in the same order (the later passes of a step; the steps whose interface links keep their
// partners) scatter their values into the kept pattern instead of sorting their entries again;
// lists not touched since the last build (the residual and the solve of one pass) give the kept
// matrix as it is. Entries of one position are summed in list order, as the triplet build
// sums them.
struct KeptCombined {
  calc::RealSparse m;
  std::vector<std::int32_t> rows, cols, slot;  // of the entries of M_c, then of M_d
  int n = -1;
  double f = 0.0;
  unsigned long long generation = ~0ull;
  std::size_t size_c = 0, size_d = 0;
};

struct TsDirectSolver {
  // The measured fastest of each path (bench/ts_step_bench.cpp, src/ts/README.md).
  TsDirectKind symmetric = TsDirectKind::chol_by_size;
  // The choice of `chol_by_size` for systems of `sized_n` unknowns (-1: none made yet).
  int sized_n = -1;
  bool sized_supernodal = false;
  TsDirectKind unsymmetric = TsDirectKind::umfpack;
  calc::CholAnalysis chol;
  KeptLu<calc::RealLuSolver> eigen_lu;
  KeptLu<Eigen::UmfPackLU<calc::RealSparse>> umfpack;
  KeptLu<Eigen::KLU<calc::RealSparse>> klu;
  // The matrix of the last LU factorisation: UMFPACK's solve reads it (iterative refinement).
  calc::RealSparse lu_matrix;
  KeptCombined left, right;
  std::vector<double> chol_values;  // of the matrix the symmetric factors are of (empty: none)
  int lu_size = -1;  // unknowns of the last good LU factorisation, -1 none
  long analyses = 0, factorisations = 0;
  // The later passes of a step may solve with the factors of an earlier one (`kept_factor_cg`):
  // how many did, and their iterations.
  bool may_reuse = false;
  double reuse_tolerance = kTsKeptFactorTolerance;
  bool refresh = false;  // the next solve factorises anew
  long reuses = 0, reuse_iterations = 0;
  bool record = false;
  std::vector<TsSolveTimes> times;
  // The full symmetric matrix of the own store's lower triangle (`sparse_ts_store_solve`) and,
  // for each position of the store's column walk (diagonal, then the column's list), its two
  // places in the values (the second -1 on the diagonal): a store of the same walk fills the
  // kept pattern without sorting.
  calc::RealSparse store_matrix;
  std::vector<std::int32_t> store_walk;  // rows of the walk, -(column) opening each column
  std::vector<std::int32_t> store_place, store_mirror;
};

void TsDirectSolverDeleter::operator()(TsDirectSolver* p) const { delete p; }

TsDirectSolver& ts_direct_solver() {
  TsSystem& s = ts_system();
  if (!s.direct) s.direct.reset(new TsDirectSolver);
  return *s.direct;
}

namespace {

void forget(TsDirectSolver& d) {
  d.sized_n = -1;
  d.chol.valid = false;
  d.chol_values.clear();
  d.eigen_lu.values.clear();
  d.umfpack.values.clear();
  d.klu.values.clear();
  d.chol.n = -1;
  d.eigen_lu.kept.valid = false;
  d.umfpack.kept.valid = false;
  d.klu.kept.valid = false;
  d.lu_size = -1;
}

// M_c + f M_d of one side, built once from both lists; entries outside n x n are left out (the
// step refuses such lists before it solves, `sparse_ts_check`).
calc::RealSparse combined(const std::vector<calc::RealTriplet>& c,
                          const std::vector<calc::RealTriplet>& d, double f, int n) {
  std::vector<calc::RealTriplet> all;
  all.reserve(c.size() + d.size());
  const auto inside = [n](const calc::RealTriplet& t) {
    return t.row() >= 0 && t.row() < n && t.col() >= 0 && t.col() < n;
  };
  for (const auto& t : c)
    if (inside(t)) all.push_back(t);
  for (const auto& t : d)
    if (inside(t)) all.emplace_back(t.row(), t.col(), f * t.value());
  calc::RealSparse m(n, n);
  m.setFromTriplets(all.begin(), all.end());
  m.makeCompressed();
  return m;
}

// The pattern of the lists c, d in `k`: the entries inside n x n by column, each column's
// rows ascending with the entries of one position merged, and the position of every entry.
void kept_pattern(KeptCombined& k, const std::vector<calc::RealTriplet>& c,
                  const std::vector<calc::RealTriplet>& d, int n) {
  const std::size_t nc = c.size(), total = nc + d.size();
  const auto entry = [&](std::size_t i) -> const calc::RealTriplet& {
    return i < nc ? c[i] : d[i - nc];
  };
  k.rows.resize(total);
  k.cols.resize(total);
  k.slot.assign(total, -1);
  std::vector<std::int32_t> start(static_cast<std::size_t>(n) + 1, 0);
  for (std::size_t i = 0; i < total; ++i) {
    const calc::RealTriplet& t = entry(i);
    k.rows[i] = t.row();
    k.cols[i] = t.col();
    if (t.row() >= 0 && t.row() < n && t.col() >= 0 && t.col() < n)
      ++start[static_cast<std::size_t>(t.col()) + 1];
  }
  for (int j = 0; j < n; ++j) start[static_cast<std::size_t>(j) + 1] += start[static_cast<std::size_t>(j)];
  std::vector<std::int32_t> next(start.begin(), start.end() - 1);
  std::vector<std::uint32_t> order(static_cast<std::size_t>(start.back()));
  for (std::size_t i = 0; i < total; ++i) {
    const int r = k.rows[i], col = k.cols[i];
    if (r < 0 || r >= n || col < 0 || col >= n) continue;
    order[static_cast<std::size_t>(next[static_cast<std::size_t>(col)]++)] = static_cast<std::uint32_t>(i);
  }
  std::vector<std::int32_t> outer(static_cast<std::size_t>(n) + 1, 0), inner;
  inner.reserve(order.size());
  for (int col = 0; col < n; ++col) {
    const auto b = order.begin() + start[static_cast<std::size_t>(col)];
    const auto e = order.begin() + start[static_cast<std::size_t>(col) + 1];
    std::stable_sort(b, e, [&](std::uint32_t p, std::uint32_t q) { return k.rows[p] < k.rows[q]; });
    for (auto it = b; it != e; ++it) {
      const int r = k.rows[*it];
      if (inner.size() == static_cast<std::size_t>(outer[static_cast<std::size_t>(col)]) || inner.back() != r)
        inner.push_back(r);
      k.slot[*it] = static_cast<std::int32_t>(inner.size()) - 1;
    }
    outer[static_cast<std::size_t>(col) + 1] = static_cast<std::int32_t>(inner.size());
  }
  k.m.resize(n, n);
  k.m.resizeNonZeros(static_cast<Eigen::Index>(inner.size()));
  std::copy(outer.begin(), outer.end(), k.m.outerIndexPtr());
  std::copy(inner.begin(), inner.end(), k.m.innerIndexPtr());
  k.n = n;
}

// M_c + f M_d of the lists through the kept pattern (made anew when the lists' positions
// changed).
const calc::RealSparse& kept_combined(KeptCombined& k, const std::vector<calc::RealTriplet>& c,
                                      const std::vector<calc::RealTriplet>& d, double f, int n) {
  const TsTripletLists& l = ts_triplet_lists();
  if (k.n == n && k.generation == l.generation && k.size_c == c.size() && k.size_d == d.size() &&
      k.f == f)
    return k.m;
  const std::size_t nc = c.size(), total = nc + d.size();
  bool same = k.n == n && k.rows.size() == total;
  for (std::size_t i = 0; same && i < nc; ++i) same = c[i].row() == k.rows[i] && c[i].col() == k.cols[i];
  for (std::size_t i = nc; same && i < total; ++i)
    same = d[i - nc].row() == k.rows[i] && d[i - nc].col() == k.cols[i];
  if (!same) kept_pattern(k, c, d, n);
  double* v = k.m.valuePtr();
  std::fill(v, v + k.m.nonZeros(), 0.0);
  for (std::size_t i = 0; i < nc; ++i)
    if (k.slot[i] >= 0) v[k.slot[i]] += c[i].value();
  for (std::size_t i = nc; i < total; ++i)
    if (k.slot[i] >= 0) v[k.slot[i]] += f * d[i - nc].value();
  k.generation = l.generation;
  k.size_c = c.size();
  k.size_d = d.size();
  k.f = f;
  return k.m;
}

const calc::RealSparse& left_matrix(int scheme, int n, float dt) {
  const TsTripletLists& l = ts_triplet_lists();
  return kept_combined(ts_direct_solver().left, l.left, l.left_dt, ts_step_factor(scheme, dt), n);
}

// Whether `values` are those of matrix `a` (of the pattern they were taken with), bit for bit.
bool same_values(const std::vector<double>& values, const calc::RealSparse& a) {
  return !values.empty() && values.size() == static_cast<std::size_t>(a.nonZeros()) &&
         std::equal(values.begin(), values.end(), a.valuePtr());
}

template <class Kept>
bool same_pattern(const Kept& kept, const calc::RealSparse& a) {
  if (!kept.valid || kept.n != a.rows()) return false;
  if (kept.inner.size() != static_cast<std::size_t>(a.nonZeros())) return false;
  return std::equal(kept.outer.begin(), kept.outer.end(), a.outerIndexPtr()) &&
         std::equal(kept.inner.begin(), kept.inner.end(), a.innerIndexPtr());
}

// Analysis when the pattern changed, then the numeric factorisation; false on failure (the
// analysis is then dropped).
template <class Solver>
bool lu_factor_kept(TsDirectSolver& d, KeptLu<Solver>& k, const calc::RealSparse& a,
                    TsSolveTimes& t) {
  if (!same_pattern(k.kept, a)) {
    k.values.clear();
    const auto t0 = Clock::now();
    k.solver.analyzePattern(a);
    t.analysis_ms = ms_since(t0);
    t.analysed = true;
    ++d.analyses;
    // SparseLU reports nothing before its factorisation: the factorisation tells.
    k.kept.valid = true;
    k.kept.n = static_cast<int>(a.rows());
    k.kept.outer.assign(a.outerIndexPtr(), a.outerIndexPtr() + a.outerSize() + 1);
    k.kept.inner.assign(a.innerIndexPtr(), a.innerIndexPtr() + a.nonZeros());
  }
  // The factors of a matrix of the same values stand (a linear model's steps of one length).
  if (same_values(k.values, a)) return true;
  const auto t0 = Clock::now();
  k.solver.factorize(a);
  t.factor_ms = ms_since(t0);
  ++d.factorisations;
  if (k.solver.info() != Eigen::Success) {
    k.kept.valid = false;
    k.values.clear();
    return false;
  }
  k.values.assign(a.valuePtr(), a.valuePtr() + a.nonZeros());
  return true;
}

// x = A^-1 b with the kept factors; false when the solver reports failure or a value that is
// not finite.
template <class Solver>
bool lu_solve_kept(KeptLu<Solver>& k, const Eigen::VectorXd& b, Eigen::VectorXd& x) {
  x = k.solver.solve(b);
  return k.solver.info() == Eigen::Success && x.allFinite();
}

// The symmetric factorisation with its kept analysis: CHOLMOD's supernodal LL^T when chosen
// (a matrix that is not positive definite goes to the LDLT for the rest of the pattern's
// life), else the simplicial LDLT. false on failure (the analysis is then dropped).
bool chol_factor_ts(TsDirectSolver& d, const calc::RealSparse& a, TsSolveTimes& t) {
  calc::CholAnalysis& k = d.chol;
  auto t0 = Clock::now();
  if (!same_pattern(k, a)) {
    k.valid = false;
    d.chol_values.clear();
    const int n = static_cast<int>(a.cols());
    const bool by_size = d.symmetric == TsDirectKind::chol_by_size;
    k.use_supernodal = d.symmetric == TsDirectKind::cholmod ||
                       (by_size && (d.sized_n != n || d.sized_supernodal));
    if (k.use_supernodal) {
      calc::supernodal_single_thread();
      k.supernodal.analyzePattern(a);
      if (k.supernodal.info() != Eigen::Success || k.supernodal.cholmod().status < CHOLMOD_OK)
        k.use_supernodal = false;
      if (by_size && d.sized_n != n) {
        d.sized_n = n;
        d.sized_supernodal = k.use_supernodal && k.supernodal.cholmod().fl > kTsSupernodalFlops;
        k.use_supernodal = d.sized_supernodal;
      }
    }
    if (!k.use_supernodal) k.solver.analyzePattern(a);
    ++d.analyses;
    t.analysed = true;
    t.analysis_ms = ms_since(t0);
    if (!k.use_supernodal && k.solver.info() != Eigen::Success) return false;
    k.n = static_cast<int>(a.cols());
    k.outer.assign(a.outerIndexPtr(), a.outerIndexPtr() + a.outerSize() + 1);
    k.inner.assign(a.innerIndexPtr(), a.innerIndexPtr() + a.nonZeros());
    k.valid = true;
    t0 = Clock::now();
  }
  // The factors of a matrix of the same values stand (a linear model's steps of one length).
  if (same_values(d.chol_values, a)) return true;
  d.chol_values.clear();
  ++d.factorisations;
  if (k.use_supernodal) {
    calc::supernodal_single_thread();
    k.supernodal.factorize(a);
    if (k.supernodal.info() == Eigen::Success) {
      t.factor_ms = ms_since(t0);
      d.chol_values.assign(a.valuePtr(), a.valuePtr() + a.nonZeros());
      return true;
    }
    k.use_supernodal = false;
    k.solver.analyzePattern(a);
    ++d.analyses;
    if (k.solver.info() != Eigen::Success) {
      k.valid = false;
      return false;
    }
  }
  k.solver.factorize(a);
  t.factor_ms = ms_since(t0);
  if (k.solver.info() != Eigen::Success) {
    k.valid = false;
    return false;
  }
  d.chol_values.assign(a.valuePtr(), a.valuePtr() + a.nonZeros());
  return true;
}

// Conjugate gradients on L x = b preconditioned by the kept factorisation of an earlier pass
// of the same pattern, from x as it came (the solution of the pass before): the passes of a
// step change the reluctivities of a part of the elements by little, and the factors of the
// first matrix then solve the later ones in a few iterations. True when the relative residual
// |b - L x| / |b| came below the tolerance of `ts_direct_allow_reuse` within the iterations
// allowed (x is then written); false leaves x as it was, for a factorisation anew.
bool kept_factor_cg(TsDirectSolver& d, const calc::RealSparse& a, const double* rhs, double* x,
                    int n) {
  constexpr int kMaxIterations = 12;
  constexpr int kRefreshAfter = 6;
  const double kTolerance = d.reuse_tolerance;
  const Eigen::Map<const Eigen::VectorXd> b(rhs, n);
  const double bb = b.norm();
  if (!(bb > 0.0)) return false;
  Eigen::VectorXd xv = Eigen::Map<const Eigen::VectorXd>(x, n);
  if (!xv.allFinite()) xv.setZero();
  Eigen::VectorXd r = b - a * xv;
  if (r.norm() <= kTolerance * bb) {
    ++d.reuses;
    for (int i = 0; i < n; ++i) x[i] = xv[i];
    return true;
  }
  Eigen::VectorXd z = calc::chol_solve_kept(d.chol, r);
  Eigen::VectorXd p = z;
  double rz = r.dot(z);
  for (int k = 1; k <= kMaxIterations; ++k) {
    const Eigen::VectorXd q = a * p;
    const double pq = p.dot(q);
    // The systems of the current formulation are symmetric but not definite (the circuit rows
    // have negative diagonals): preconditioned by the factors of a matrix close to them, the
    // products keep their sign pass by pass, and a step that lost it factorises anew.
    if (!(std::fabs(pq) > 0.0) || !std::isfinite(pq) || !std::isfinite(rz)) return false;
    const double alpha = rz / pq;
    xv += alpha * p;
    r -= alpha * q;
    ++d.reuse_iterations;
    if (r.norm() <= kTolerance * bb) {
      if (!xv.allFinite()) return false;
      ++d.reuses;
      // Factors that took many iterations have drifted from the matrices: the next solve
      // factorises anew.
      d.refresh = k > kRefreshAfter;
      for (int i = 0; i < n; ++i) x[i] = xv[i];
      return true;
    }
    z = calc::chol_solve_kept(d.chol, r);
    const double rz_next = r.dot(z);
    p = z + (rz_next / rz) * p;
    rz = rz_next;
  }
  return false;
}

void record(TsDirectSolver& d, const TsSolveTimes& t) {
  if (d.record) d.times.push_back(t);
}

void print_matrix(const char* heading, const calc::RealSparse& m) {
  std::printf("%s\n", heading);
  for (int c = 0; c < m.outerSize(); ++c)
    for (calc::RealSparse::InnerIterator it(m, c); it; ++it)
      std::printf(" %8d %8d %24.16E\n", static_cast<int>(it.row()) + 1, c + 1, it.value());
}

// x = A^-1 rhs for the full symmetric matrix `a`: in the later passes of a step (reuse allowed)
// by conjugate gradients preconditioned with the kept factors of an earlier matrix of the same
// pattern, else factorised with the kept analysis. 0 or 309 (x untouched).
int symmetric_solve(TsDirectSolver& d, const calc::RealSparse& a, const double* rhs, double* x,
                    int n, TsSolveTimes& t) {
  if (d.may_reuse && !d.refresh && d.chol.valid && same_pattern(d.chol, a)) {
    const auto t1 = Clock::now();
    const bool solved = kept_factor_cg(d, a, rhs, x, n);
    t.solve_ms = ms_since(t1);
    if (solved) {
      t.reused = true;
      record(d, t);
      return 0;
    }
  }
  const bool ok = chol_factor_ts(d, a, t);
  d.refresh = false;
  if (!ok) {
    record(d, t);
    return calc::kStatusSolver;
  }
  const auto t1 = Clock::now();
  const Eigen::VectorXd xv = calc::chol_solve_kept(d.chol, Eigen::Map<const Eigen::VectorXd>(rhs, n));
  t.solve_ms = ms_since(t1);
  record(d, t);
  if (!xv.allFinite()) return calc::kStatusSolver;
  for (int i = 0; i < n; ++i) x[i] = xv[i];
  return 0;
}

// The full symmetric matrix of the own store in `d.store_matrix`: the walk of its columns
// compared with the kept one, the pattern made anew when it differs. A row left without any
// entry (an unknown that no equation uses) gets the diagonal 1: its right-hand side is 0 and
// so is its solution.
void store_matrix(TsDirectSolver& d, const TsSysStore& st, TsSysValues v, int n) {
  const std::vector<double>& a = st.values(v);
  std::vector<std::int32_t> walk;
  walk.reserve(d.store_walk.size());
  for (int c = 1; c <= n; ++c) {
    walk.push_back(-c);
    for (int k = st.next(c); k != 0; k = st.next(k))
      if (st.row(k) > c && st.row(k) <= n) walk.push_back(st.row(k));
  }
  calc::RealSparse& m = d.store_matrix;
  if (walk != d.store_walk || m.rows() != n) {
    // Entries by column of both triangles, rows ascending, one place per position.
    std::vector<std::vector<std::int32_t>> rows(static_cast<std::size_t>(n));
    int c = 0;
    for (const std::int32_t w : walk) {
      if (w < 0) {
        c = -w;
        rows[static_cast<std::size_t>(c - 1)].push_back(c - 1);
        continue;
      }
      rows[static_cast<std::size_t>(c - 1)].push_back(w - 1);
      rows[static_cast<std::size_t>(w - 1)].push_back(c - 1);
    }
    std::vector<std::int32_t> outer(static_cast<std::size_t>(n) + 1, 0), inner;
    for (int j = 0; j < n; ++j) {
      auto& r = rows[static_cast<std::size_t>(j)];
      std::sort(r.begin(), r.end());
      r.erase(std::unique(r.begin(), r.end()), r.end());
      inner.insert(inner.end(), r.begin(), r.end());
      outer[static_cast<std::size_t>(j) + 1] = static_cast<std::int32_t>(inner.size());
    }
    m.resize(n, n);
    m.resizeNonZeros(static_cast<Eigen::Index>(inner.size()));
    std::copy(outer.begin(), outer.end(), m.outerIndexPtr());
    std::copy(inner.begin(), inner.end(), m.innerIndexPtr());
    const auto place = [&](int row, int col) {
      const std::int32_t* b = m.innerIndexPtr() + outer[static_cast<std::size_t>(col)];
      const std::int32_t* e = m.innerIndexPtr() + outer[static_cast<std::size_t>(col) + 1];
      return static_cast<std::int32_t>(std::lower_bound(b, e, row) - m.innerIndexPtr());
    };
    d.store_place.assign(walk.size(), -1);
    d.store_mirror.assign(walk.size(), -1);
    c = 0;
    for (std::size_t i = 0; i < walk.size(); ++i) {
      if (walk[i] < 0) {
        c = -walk[i];
        d.store_place[i] = place(c - 1, c - 1);
        continue;
      }
      d.store_place[i] = place(walk[i] - 1, c - 1);
      d.store_mirror[i] = place(c - 1, walk[i] - 1);
    }
    d.store_walk = std::move(walk);
  }
  // The unknowns with an off-diagonal entry in their row.
  std::vector<char> coupled(static_cast<std::size_t>(n) + 1, 0);
  int column = 0;
  for (const std::int32_t w : d.store_walk) {
    if (w < 0) {
      column = -w;
    } else {
      coupled[static_cast<std::size_t>(w)] = coupled[static_cast<std::size_t>(column)] = 1;
    }
  }
  double* values = m.valuePtr();
  std::fill(values, values + m.nonZeros(), 0.0);
  std::size_t i = 0;
  for (int c = 1; c <= n; ++c) {
    const double diagonal = a[ts_at(c)];
    values[d.store_place[i++]] += diagonal == 0.0 && coupled[static_cast<std::size_t>(c)] == 0 ? 1.0 : diagonal;
    for (int k = st.next(c); k != 0; k = st.next(k)) {
      if (!(st.row(k) > c && st.row(k) <= n)) continue;
      values[d.store_place[i]] += a[ts_at(k)];
      values[d.store_mirror[i]] += a[ts_at(k)];
      ++i;
    }
  }
}

}  // namespace

void ts_direct_use(TsDirectKind symmetric, TsDirectKind unsymmetric) {
  TsDirectSolver& d = ts_direct_solver();
  d.symmetric = symmetric;
  d.unsymmetric = unsymmetric;
  d.analyses = d.factorisations = 0;
  d.reuses = d.reuse_iterations = 0;
  forget(d);
}

long ts_direct_analyses() { return ts_direct_solver().analyses; }
long ts_direct_factorisations() { return ts_direct_solver().factorisations; }

void ts_direct_allow_reuse(bool on, double tolerance) {
  TsDirectSolver& d = ts_direct_solver();
  d.may_reuse = on;
  d.reuse_tolerance = tolerance;
}
long ts_direct_reuses() { return ts_direct_solver().reuses; }
long ts_direct_reuse_iterations() { return ts_direct_solver().reuse_iterations; }

void ts_direct_record_times(bool on) {
  TsDirectSolver& d = ts_direct_solver();
  d.record = on;
  d.times.clear();
}

const std::vector<TsSolveTimes>& ts_direct_times() { return ts_direct_solver().times; }

double ts_step_factor(int scheme, float dt) {
  return (scheme <= 0 ? 1.0 : 2.0) / static_cast<double>(dt);
}

int sparse_ts_check(int n, std::string& message) {
  message.clear();
  const TsTripletLists& l = ts_triplet_lists();
  const struct {
    const char* name;
    const std::vector<calc::RealTriplet>* list;
  } lists[] = {{"constant left", &l.left},
               {"time-step left", &l.left_dt},
               {"constant right", &l.right},
               {"time-step right", &l.right_dt}};
  for (const auto& x : lists) {
    for (const auto& t : *x.list) {
      if (t.row() >= 0 && t.row() < n && t.col() >= 0 && t.col() < n) continue;
      char text[120];
      std::snprintf(text, sizeof text, "Entry (%d, %d) of the %s matrix outside %d unknowns",
                    t.row() + 1, t.col() + 1, x.name, n);
      message = text;
      return calc::kStatusSolver;
    }
  }
  return 0;
}

void sparse_ts_rhs(int scheme, int n, float dt, double* rhs, const double* x_old) {
  if (n < 1) return;
  const TsTripletLists& l = ts_triplet_lists();
  if (l.right.empty() && l.right_dt.empty()) return;
  const calc::RealSparse& r =
      kept_combined(ts_direct_solver().right, l.right, l.right_dt, ts_step_factor(scheme, dt), n);
  const Eigen::VectorXd p = r * Eigen::Map<const Eigen::VectorXd>(x_old, n);
  for (int i = 0; i < n; ++i) rhs[i] += p[i];
}

void sparse_ts_residual(int scheme, int n, float dt, const double* x, const double* b, float& r) {
  r = 0.0f;
  if (n < 1) return;
  const Eigen::Map<const Eigen::VectorXd> bv(b, n);
  const double bb = bv.squaredNorm();
  if (bb == 0.0) return;
  const calc::RealSparse& a = left_matrix(scheme, n, dt);
  const Eigen::VectorXd rho = a * Eigen::Map<const Eigen::VectorXd>(x, n) - bv;
  const Eigen::VectorXd diag = a.diagonal();
  double s = 0.0;
  for (int j = 0; j < n; ++j) {
    const double ajj = diag[j];
    if (ajj == 0.0) continue;
    const double dj = (ajj > 0.0 ? 1.0 : -1.0) / std::sqrt(std::fabs(ajj));
    s += dj * dj * rho[j] * rho[j];
  }
  r = static_cast<float>(std::sqrt(s / bb));
}

Status sparse_ts_ldlt_solve(int scheme, int n, float dt, const double* rhs, double* x) {
  int status = 0;
  TsDirectSolver& d = ts_direct_solver();
  if (n < 1) {
    status = calc::kStatusSolver;
    return status;
  }
  TsSolveTimes t;
  const auto t0 = Clock::now();
  const calc::RealSparse& a = left_matrix(scheme, n, dt);
  t.build_ms = ms_since(t0);
  status = symmetric_solve(d, a, rhs, x, n, t);
  return status;
}

int sparse_ts_store_solve(const TsSysStore& st, TsSysValues v, int n, const double* rhs, double* x) {
  TsDirectSolver& d = ts_direct_solver();
  if (n < 1) return calc::kStatusSolver;
  TsSolveTimes t;
  const auto t0 = Clock::now();
  store_matrix(d, st, v, n);
  t.build_ms = ms_since(t0);
  return symmetric_solve(d, d.store_matrix, rhs, x, n, t);
}

Status sparse_ts_lu_factor(int scheme, int n, float dt) {
  int status = 0;
  TsDirectSolver& d = ts_direct_solver();
  d.lu_size = -1;
  if (n < 1) {
    status = calc::kStatusSolver;
    return status;
  }
  TsSolveTimes t;
  const auto t0 = Clock::now();
  d.lu_matrix = left_matrix(scheme, n, dt);
  const calc::RealSparse& a = d.lu_matrix;
  t.build_ms = ms_since(t0);
  bool ok = false;
  switch (d.unsymmetric) {
    case TsDirectKind::umfpack: ok = lu_factor_kept(d, d.umfpack, a, t); break;
    case TsDirectKind::klu: ok = lu_factor_kept(d, d.klu, a, t); break;
    default: ok = lu_factor_kept(d, d.eigen_lu, a, t); break;
  }
  record(d, t);
  if (!ok) {
    status = calc::kStatusSolver;
    return status;
  }
  d.lu_size = n;
  return status;
}

Status sparse_ts_lu_solve(const double* rhs, double* x, int n) {
  int status = 0;
  TsDirectSolver& d = ts_direct_solver();
  if (n < 1 || d.lu_size != n) {
    status = calc::kStatusSolver;
    return status;
  }
  const auto t0 = Clock::now();
  const Eigen::VectorXd b = Eigen::Map<const Eigen::VectorXd>(rhs, n);
  Eigen::VectorXd xv;
  bool ok = false;
  switch (d.unsymmetric) {
    case TsDirectKind::umfpack: ok = lu_solve_kept(d.umfpack, b, xv); break;
    case TsDirectKind::klu: ok = lu_solve_kept(d.klu, b, xv); break;
    default: ok = lu_solve_kept(d.eigen_lu, b, xv); break;
  }
  if (d.record && !d.times.empty()) d.times.back().solve_ms = ms_since(t0);
  if (!ok) {
    status = calc::kStatusSolver;
    return status;
  }
  for (int i = 0; i < n; ++i) x[i] = xv[i];
  return status;
}

void sparse_ts_print(int scheme, int n, float dt) {
  if (n < 1) return;
  const TsTripletLists& l = ts_triplet_lists();
  const double f = ts_step_factor(scheme, dt);
  const std::vector<calc::RealTriplet> none;
  print_matrix("LEFT MATRIX - KONSTANT PART:", combined(l.left, none, f, n));
  print_matrix("LEFT MATRIX - TIMESTEP DEPENDING PART:", combined(none, l.left_dt, 1.0, n));
  print_matrix("LEFT MATRIX:", combined(l.left, l.left_dt, f, n));
  print_matrix("RIGHT MATRIX - KONSTANT PART:", combined(l.right, none, f, n));
  print_matrix("RIGHT MATRIX - TIMESTEP DEPENDING PART:", combined(none, l.right_dt, 1.0, n));
  print_matrix("RIGHT MATRIX:", combined(l.right, l.right_dt, f, n));
  std::printf("\n\n");
  std::fflush(stdout);
}

}  // namespace quelm::ts
