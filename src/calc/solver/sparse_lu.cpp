// The sparse LU bridges of the unsymmetric systems: triplet lists and kept factorisations.
#include "calc/solver/sparse_lu.h"

#include <algorithm>
#include <cstdio>

#include "base/program_state.h"
#include "calc/solver/eigen_bridge.h"
#include "calc/solver/field_status.h"
#include "calc/solver/sparse_state.h"

namespace quelm::calc {

namespace {

EigenBridge& bridge() { return *state().calc.sparse->eigen; }

void report_solve_failure() {
  std::printf("solving failed\n");
  std::fflush(stdout);
}

// True when `a` has the pattern the kept analysis was made for.
template <class Matrix>
bool same_pattern(const LuAnalysis& kept, const Matrix& a) {
  // Size and entry count are compared first, so the two array comparisons below cannot run past
  // the end of the matrix's index arrays.
  if (!kept.valid || kept.n != a.rows()) return false;
  const auto nnz = static_cast<std::size_t>(a.nonZeros());
  if (kept.inner.size() != nnz) return false;
  return std::equal(kept.outer.begin(), kept.outer.end(), a.outerIndexPtr()) &&
         std::equal(kept.inner.begin(), kept.inner.end(), a.innerIndexPtr());
}

// Builds the matrix from the list and factorises it in the kept object; the ordering and
// symbolic analysis are made again only when the pattern changed (or keeping is switched off).
template <class Matrix, class Solver, class Triplet>
Status factor(Solver& solver, LuAnalysis& kept, const std::vector<Triplet>& list, int n,
              int& size) {
  int status = 0;
  // Until the factorisation succeeds the size is -1, which no n >= 1 equals, so after any failure
  // the solves refuse instead of using old factors.
  size = -1;
  if (n < 1 || !triplets_in_range(list, n)) {
    status = kStatusSolver;
    return status;
  }
  {
    Matrix a(n, n);
    // Entries of one position are summed here: 2 and 3 both at (0, 0) become one stored 5. The
    // pattern therefore depends on the distinct positions, not on the length or order of the list.
    a.setFromTriplets(list.begin(), list.end());
    a.makeCompressed();
    if (!state().calc.sparse->keep_analysis || !same_pattern(kept, a)) {
      solver.analyzePattern(a);
      ++kept.analyses;
      kept.valid = true;
      kept.n = n;
      // The n + 1 offsets and the inner indices identify the pattern; a full 2 x 2 matrix gives 0,
      // 2, 4 and 0, 1, 0, 1. Values are left out, as they change from pass to pass.
      kept.outer.assign(a.outerIndexPtr(), a.outerIndexPtr() + n + 1);
      kept.inner.assign(a.innerIndexPtr(), a.innerIndexPtr() + a.nonZeros());
    }
    solver.factorize(a);
    // Attempts are counted, including one that the check below finds failed.
    ++kept.factorisations;
  }
  if (solver.info() != Eigen::Success) {
    // Dropping the analysis makes the next call order and analyse afresh, even for the same
    // pattern.
    kept.valid = false;
    status = kStatusSolver;
    return status;
  }
  size = n;
  return status;
}

}  // namespace

// Only the list is emptied; the factors and their size stay, so solves go on working while the
// next matrix is assembled.
void sparse_lu_clear() { bridge().lu_com_triplets.clear(); }

void sparse_lu_add(int i, int j, double re, double im) {
  bridge().lu_com_triplets.emplace_back(i - 1, j - 1, std::complex<double>(re, im));
}

int sparse_lu_count() { return static_cast<int>(bridge().lu_com_triplets.size()); }

Status sparse_lu_factor(int n) {
  auto& b = bridge();
  return factor<ComplexSparse>(b.lu_solver_com, b.lu_com_analysis, b.lu_com_triplets, n,
                               b.lu_com_size);
}

long sparse_lu_analyses() { return bridge().lu_com_analysis.analyses; }

long sparse_lu_factorisations() { return bridge().lu_com_analysis.factorisations; }

Status sparse_lu_solve(std::span<float> re, std::span<float> im, int n) {
  int status = 0;
  auto& b = bridge();
  // The size must match the last successful factorisation exactly.
  if (n < 1 || b.lu_com_size != n) {
    report_solve_failure();
    status = kStatusSolver;
    return status;
  }
  // The substitution runs in double precision; only the result is rounded to float.
  Eigen::VectorXcd rhs(n);
  for (int k = 0; k < n; ++k) rhs[k] = std::complex<double>(re[k], im[k]);
  const Eigen::VectorXcd x = b.lu_solver_com.solve(rhs);
  if (b.lu_solver_com.info() != Eigen::Success) {
    report_solve_failure();
    status = kStatusSolver;
    return status;
  }
  // Written only after the success check, so a failed solve leaves re and im as the right-hand
  // side.
  for (int k = 0; k < n; ++k) {
    re[k] = static_cast<float>(x[k].real());
    im[k] = static_cast<float>(x[k].imag());
  }
  return status;
}

void sparse_lu_vel_clear() { bridge().lu_vel_triplets.clear(); }

void sparse_lu_vel_add(int i, int j, double value) {
  bridge().lu_vel_triplets.emplace_back(i - 1, j - 1, value);
}

int sparse_lu_vel_count() { return static_cast<int>(bridge().lu_vel_triplets.size()); }

// The velocity system has its own list, solver, analysis and size, so factorising it leaves the
// complex factors usable.
Status sparse_lu_vel_factor(int n) {
  auto& b = bridge();
  return factor<RealSparse>(b.lu_solver_vel, b.lu_vel_analysis, b.lu_vel_triplets, n,
                            b.lu_vel_size);
}

Status sparse_lu_vel_solve(std::span<float> rhs, int n) {
  int status = 0;
  auto& b = bridge();
  if (n < 1 || b.lu_vel_size != n) {
    report_solve_failure();
    status = kStatusSolver;
    return status;
  }
  Eigen::VectorXd v(n);
  for (int k = 0; k < n; ++k) v[k] = rhs[k];
  // The result goes to a separate vector, so rhs is unchanged if the check below fails.
  const Eigen::VectorXd x = b.lu_solver_vel.solve(v);
  if (b.lu_solver_vel.info() != Eigen::Success) {
    report_solve_failure();
    status = kStatusSolver;
    return status;
  }
  for (int k = 0; k < n; ++k) rhs[k] = static_cast<float>(x[k]);
  return status;
}

}  // namespace quelm::calc
