// The direct solution of a time step from its four entry lists: the step system
// (A + f B) x_new = b + (C + f D) x_old with f = 1/dt (scheme <= 0, backward difference) or
// 2/dt (scheme > 0), the right-hand side from the old solution, the scaled residual of a
// predicted solution, and the factorisation and solution with a symmetric or an unsymmetric
// sparse direct solver. Each solver keeps its ordering and symbolic analysis while the pattern
// of the combined matrix stays (it changes only when the interface links move a pitch).
//
// Vectors are double arrays of n values, unknown i at index i - 1.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/status.h"

namespace quelm::ts {

struct TsSysStore;
enum class TsSysValues;

// The solvers of the step. The symmetric path (LDLT, no circuit unknowns): Eigen's simplicial
// LDLT or CHOLMOD's supernodal LL^T (falling back to the LDLT for a matrix that is not positive
// definite). The unsymmetric path (LU with circuit unknowns): Eigen's SparseLU (COLAMD),
// UMFPACK or KLU.
// `chol_by_size`, the default of the symmetric path: CHOLMOD's supernodal LL^T when its
// symbolic analysis of the first pattern of that many unknowns counts more than
// `kTsSupernodalFlops` floating-point operations for the factorisation, else the simplicial
// LDLT (faster on the smaller systems, bench/ts_step_bench.cpp).
enum class TsDirectKind { eigen_ldlt, cholmod, eigen_lu, umfpack, klu, chol_by_size };
inline constexpr double kTsSupernodalFlops = 4e7;

// The times of one factorisation and solution (milliseconds) and whether it analysed afresh.
struct TsSolveTimes {
  double build_ms = 0.0, analysis_ms = 0.0, factor_ms = 0.0, solve_ms = 0.0;
  bool analysed = false;
  bool reused = false;  // solved with the factors of an earlier matrix, no factorisation
};

struct TsDirectSolver;

// The solver record of the time stepping (kept for the run in the set-up record).
TsDirectSolver& ts_direct_solver();

// Chooses the solvers of both paths (the defaults are the measured fastest); the kept
// analyses are dropped.
void ts_direct_use(TsDirectKind symmetric, TsDirectKind unsymmetric);
// Orderings and symbolic analyses, numeric factorisations made since the solver was chosen.
long ts_direct_analyses();
long ts_direct_factorisations();
// The relative residual |b - L x| / |b| to which conjugate gradients with kept factors solve:
// the last pass of a step (its solution is the step's), and the passes before it, whose
// solutions only give the reluctivities of the next pass (their change of 1e-4 ends a step, far
// above what 1e-7 leaves in them).
constexpr double kTsKeptFactorTolerance = 1e-10;
constexpr double kTsKeptFactorPassTolerance = 1e-7;
// Whether the symmetric solve of the next systems may use the kept factors of an earlier
// matrix of the same pattern as the preconditioner of conjugate gradients (solving to a
// relative residual of `tolerance`, else factorising anew): on for the later passes of a step.
// The solves that did so since the solver was chosen, and their iterations.
void ts_direct_allow_reuse(bool on, double tolerance = kTsKeptFactorTolerance);
long ts_direct_reuses();
long ts_direct_reuse_iterations();
// When `on`, every factorisation and solution appends its times to the record (cleared here).
void ts_direct_record_times(bool on);
const std::vector<TsSolveTimes>& ts_direct_times();

// The first entry of the four lists outside the n x n system: status 309 with the message
// naming the list, row and column (from 1); else 0 and the message cleared.
[[nodiscard]] int sparse_ts_check(int n, std::string& message);

// `sparse_ts_rhs`: rhs := rhs + (C + f D) x_old.
void sparse_ts_rhs(int scheme, int n, float dt, double* rhs, const double* x_old);

// `sparse_ts_residual`: r = sqrt(|D (L x - b)|^2 / |b|^2), L = A + f B, D the diagonal of
// sign(L_jj) / sqrt(|L_jj|) (0 where L_jj is 0 or absent); 0 when n is 0 or b is 0.
void sparse_ts_residual(int scheme, int n, float dt, const double* x, const double* b, float& r);

// `sparse_ts_ldlt_solve`: L x = rhs with the symmetric solver (one triangle of L is read).
// Status 0, or 309 with x untouched.
Status sparse_ts_ldlt_solve(int scheme, int n, float dt, const double* rhs, double* x);

// The symmetric system of the own store of the iterative steps (value array `v` on the lower
// triangle of the first n unknowns, after `ts_sys_prune`) solved as `sparse_ts_ldlt_solve`
// solves the direct step's: the analysis kept while the pattern holds, the later passes of a
// step by conjugate gradients on the kept factors when `ts_direct_allow_reuse` allows it. The
// systems of the current formulation are not definite: CHOLMOD's LL^T gives way to the LDLT.
// Status 0, or 309 with x untouched.
[[nodiscard]] int sparse_ts_store_solve(const TsSysStore& st, TsSysValues v, int n,
                                        const double* rhs, double* x);

// `sparse_ts_lu_factor`: the LU factorisation of L, kept for `sparse_ts_lu_solve`. Status 0 or
// 309.
Status sparse_ts_lu_factor(int scheme, int n, float dt);

// `sparse_ts_lu_solve`: x from the kept LU factors of the last successful `sparse_ts_lu_factor`
// of n unknowns. Status 0, or 309 with x untouched.
Status sparse_ts_lu_solve(const double* rhs, double* x, int n);

// `sparse_ts_print`: the four matrices and the combined left and right ones to standard
// output, each after its heading line.
void sparse_ts_print(int scheme, int n, float dt);

// The factor of the time-step dependent parts: 1/dt for scheme <= 0, else 2/dt.
double ts_step_factor(int scheme, float dt);

}  // namespace quelm::ts
