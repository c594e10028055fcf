// The direct solution of a step from its four entry lists: the factor of the step-dependent
// parts, the right-hand side from the old solution, the scaled residual, the factorisations of
// both paths with every solver and their kept analyses, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/solver/field_status.h"
#include "base/program_state.h"
#include "ts/ts_direct_solve.h"
#include "ts/ts_sys_store.h"
#include "ts/ts_triplets.h"

namespace quelm::ts {
namespace ts_direct_solve_test {
namespace {

// A symmetric positive definite 3 x 3 system split over the constant and the step-dependent
// left part: L = A + B/dt with A = tridiag(-1, 2, -1) and B = I.
void spd_lists() {
  sparse_ts_clear();
  for (int i = 1; i <= 3; ++i) {
    sparse_ts_add_left(i, i, 2.0);
    sparse_ts_add_left_dt(i, i, 1.0);
    if (i < 3) {
      sparse_ts_add_left(i, i + 1, -1.0);
      sparse_ts_add_left(i + 1, i, -1.0);
    }
  }
}

TEST(TsDirectSolve, SchemeChoosesTheFactorOfTheStepDependentPart) {
  reset_state();
  struct Case {
    int scheme;
    double factor;
  };
  const Case cases[] = {{0, 2.0}, {-3, 2.0}, {1, 4.0}, {5, 4.0}};  // dt = 0.5
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ts_step_factor(c.scheme, 0.5f), c.factor) << c.scheme;
    sparse_ts_clear();
    sparse_ts_add_right(1, 1, 1.0);
    sparse_ts_add_right_dt(1, 1, 2.0);
    double rhs[1] = {10.0};
    const double x_old[1] = {3.0};
    sparse_ts_rhs(c.scheme, 1, 0.5f, rhs, x_old);
    EXPECT_DOUBLE_EQ(rhs[0], 10.0 + (1.0 + c.factor * 2.0) * 3.0) << c.scheme;
  }
}

TEST(TsDirectSolve, RightHandSideSumsDuplicatesAndLeavesEmptyListsAlone) {
  reset_state();
  spd_lists();  // left lists only
  double rhs[3] = {1.0, 2.0, 3.0};
  const double x_old[3] = {5.0, 6.0, 7.0};
  sparse_ts_rhs(0, 3, 0.1f, rhs, x_old);
  EXPECT_EQ(rhs[0], 1.0);
  EXPECT_EQ(rhs[1], 2.0);
  EXPECT_EQ(rhs[2], 3.0);

  sparse_ts_clear();
  sparse_ts_add_right(2, 3, 1.5);
  sparse_ts_add_right(2, 3, 2.5);
  double r2[3] = {0.0, 0.0, 0.0};
  const double e3[3] = {0.0, 0.0, 1.0};
  sparse_ts_rhs(0, 3, 1.0f, r2, e3);
  EXPECT_EQ(r2[1], 4.0);
  EXPECT_EQ(r2[0], 0.0);
  EXPECT_EQ(r2[2], 0.0);
}

TEST(TsDirectSolve, ResidualIsScaledByTheDiagonalAndZeroForAZeroRightSide) {
  reset_state();
  spd_lists();
  const double x[3] = {1.0, 2.0, 3.0};
  const double zero[3] = {0.0, 0.0, 0.0};
  float r = -1.0f;
  sparse_ts_residual(0, 3, 1.0f, x, zero, r);
  EXPECT_EQ(r, 0.0f);
  sparse_ts_residual(0, 0, 1.0f, x, zero, r);
  EXPECT_EQ(r, 0.0f);

  // L = [[3, -1, 0], [-1, 3, -1], [0, -1, 3]] (dt 1): L x = (1, 2, 7); b = (0, 2, 7) leaves
  // only row 1 with rho 1, scaled by 1/sqrt(3).
  const double b[3] = {0.0, 2.0, 7.0};
  sparse_ts_residual(0, 3, 1.0f, x, b, r);
  EXPECT_NEAR(r, std::sqrt((1.0 / 3.0) / (4.0 + 49.0)), 1e-7);

  // A row without a diagonal entry contributes nothing, whatever its residual.
  sparse_ts_clear();
  sparse_ts_add_left(1, 1, 4.0);
  sparse_ts_add_left(2, 1, 5.0);  // row 2: no diagonal
  const double x2[2] = {1.0, 0.0};
  const double b2[2] = {2.0, 1.0};  // rho = (2, 4)
  sparse_ts_residual(0, 2, 1.0f, x2, b2, r);
  EXPECT_NEAR(r, std::sqrt((4.0 / 4.0) / 5.0), 1e-7);
}

TEST(TsDirectSolve, EverySolverOfBothPathsSolvesTheStepSystem) {
  struct Case {
    TsDirectKind kind;
    bool lu;
  };
  const Case cases[] = {{TsDirectKind::eigen_ldlt, false}, {TsDirectKind::cholmod, false},
                        {TsDirectKind::chol_by_size, false}, {TsDirectKind::eigen_lu, true},
                        {TsDirectKind::umfpack, true},      {TsDirectKind::klu, true}};
  for (const Case& c : cases) {
    reset_state();
    ts_direct_use(c.lu ? TsDirectKind::eigen_ldlt : c.kind, c.lu ? c.kind : TsDirectKind::eigen_lu);
    spd_lists();
    // x = (1, 2, 3) with dt 0.5: L = A + 2 I.
    const double rhs[3] = {4.0 * 1 - 2.0, -1.0 + 8.0 - 3.0, -2.0 + 12.0};
    for (int round = 0; round < 2; ++round) {
      double x[3] = {0.0, 0.0, 0.0};
      int status = -1;
      if (c.lu) {
        status = sparse_ts_lu_factor(0, 3, 0.5f).code;
        ASSERT_EQ(status, 0);
        status = sparse_ts_lu_solve(rhs, x, 3).code;
      } else {
        status = sparse_ts_ldlt_solve(0, 3, 0.5f, rhs, x).code;
      }
      ASSERT_EQ(status, 0) << static_cast<int>(c.kind);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(x[i], i + 1.0, 1e-12) << static_cast<int>(c.kind);
    }
    // The second solve of the same matrix kept its analysis and its factors.
    EXPECT_EQ(ts_direct_analyses(), 1) << static_cast<int>(c.kind);
    EXPECT_EQ(ts_direct_factorisations(), 1) << static_cast<int>(c.kind);
    // Other values in the same pattern: the analysis stands, the matrix is factorised anew.
    {
      spd_lists();
      sparse_ts_add_left_dt(2, 2, 1.0);  // x = (1, 2, 3) with rhs(2) larger by 2 * 2
      const double rhs2[3] = {rhs[0], rhs[1] + 4.0, rhs[2]};
      double x[3] = {};
      int status = -1;
      if (c.lu) {
        status = sparse_ts_lu_factor(0, 3, 0.5f).code;
        ASSERT_EQ(status, 0);
        status = sparse_ts_lu_solve(rhs2, x, 3).code;
      } else {
        status = sparse_ts_ldlt_solve(0, 3, 0.5f, rhs2, x).code;
      }
      ASSERT_EQ(status, 0) << static_cast<int>(c.kind);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(x[i], i + 1.0, 1e-12) << static_cast<int>(c.kind);
      EXPECT_EQ(ts_direct_analyses(), 1) << static_cast<int>(c.kind);
      EXPECT_EQ(ts_direct_factorisations(), 2) << static_cast<int>(c.kind);
      spd_lists();
    }
    // A new entry changes the pattern: analysed afresh.
    sparse_ts_add_left(1, 3, 0.0);
    sparse_ts_add_left(3, 1, 0.0);
    double x[3] = {};
    int status = -1;
    if (c.lu) {
      status = sparse_ts_lu_factor(0, 3, 0.5f).code;
      status = sparse_ts_lu_solve(rhs, x, 3).code;
    } else {
      status = sparse_ts_ldlt_solve(0, 3, 0.5f, rhs, x).code;
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ts_direct_analyses(), 2) << static_cast<int>(c.kind);
    EXPECT_NEAR(x[2], 3.0, 1e-12);
  }
}

// The later passes of a step may solve with the factors of an earlier matrix of the same
// pattern: a change of the entries is solved to 1e-10 by conjugate gradients without a
// factorisation; a matrix of another pattern is factorised anew; without leave to reuse every
// solve factorises.
TEST(TsDirectSolve, LaterPassesSolveWithTheKeptFactorsOrFactoriseAnew) {
  struct Case {
    double change;  // added to the first diagonal entry of A after the first solve
    bool allowed;
    bool new_entry;  // an entry (1, 3) of value 0 changes the pattern
    long reuses, factorisations;
  };
  const Case cases[] = {{0.5, true, false, 1, 1}, {0.5, false, false, 0, 2}, {0.5, true, true, 0, 2}};
  for (const Case& c : cases) {
    reset_state();
    ts_direct_use(TsDirectKind::chol_by_size, TsDirectKind::eigen_lu);
    spd_lists();
    const double rhs1[3] = {4.0 * 1 - 2.0, -1.0 + 8.0 - 3.0, -2.0 + 12.0};
    double x[3] = {};
    int status = -1;
    status = sparse_ts_ldlt_solve(0, 3, 0.5f, rhs1, x).code;
    ASSERT_EQ(status, 0);
    spd_lists();
    sparse_ts_add_left(1, 1, c.change);
    if (c.new_entry) {
      sparse_ts_add_left(1, 3, 0.0);
      sparse_ts_add_left(3, 1, 0.0);
    }
    // x = (1, 2, 3) again: the first row of the right-hand side takes the change.
    const double rhs2[3] = {rhs1[0] + c.change, rhs1[1], rhs1[2]};
    ts_direct_allow_reuse(c.allowed);
    status = sparse_ts_ldlt_solve(0, 3, 0.5f, rhs2, x).code;
    ts_direct_allow_reuse(false);
    ASSERT_EQ(status, 0) << c.change;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(x[i], i + 1.0, 1e-9 * (i + 1.0)) << c.change;
    EXPECT_EQ(ts_direct_reuses(), c.reuses) << c.change << " " << c.allowed;
    EXPECT_EQ(ts_direct_factorisations(), c.factorisations) << c.change << " " << c.allowed;
  }
}

// A chain of 80 unknowns, tridiag(-1, 2, -1) + I/dt at dt = 0.5, with `scale` times the
// diagonal of every seventh row: the first pass's matrix (scale 1) and a later pass's, whose
// reluctivities changed in some elements.
void chain_lists(double scale) {
  sparse_ts_clear();
  for (int i = 1; i <= 80; ++i) {
    sparse_ts_add_left(i, i, i % 7 == 0 ? 2.0 * scale : 2.0);
    sparse_ts_add_left_dt(i, i, 1.0);
    if (i < 80) {
      sparse_ts_add_left(i, i + 1, -1.0);
      sparse_ts_add_left(i + 1, i, -1.0);
    }
  }
}

// The later passes solve with the kept factors to the relative residual they are given: a pass
// before the last one to 1e-7 in fewer iterations, the last one to 1e-10, both from the first
// pass's solution and without a factorisation.
TEST(TsDirectSolve, KeptFactorsSolveToTheToleranceOfThePass) {
  constexpr int n = 80;
  std::vector<double> b(n), x0(n);
  for (int i = 0; i < n; ++i) b[static_cast<std::size_t>(i)] = std::sin(0.3 * i) + 0.5;
  long iterations[2] = {};
  const double tolerances[2] = {kTsKeptFactorPassTolerance, kTsKeptFactorTolerance};
  for (int c = 0; c < 2; ++c) {
    reset_state();
    ts_direct_use(TsDirectKind::eigen_ldlt, TsDirectKind::eigen_lu);
    chain_lists(1.0);
    int status = -1;
    status = sparse_ts_ldlt_solve(0, n, 0.5f, b.data(), x0.data()).code;
    ASSERT_EQ(status, 0);
    chain_lists(3.0);
    std::vector<double> x = x0;
    ts_direct_allow_reuse(true, tolerances[c]);
    status = sparse_ts_ldlt_solve(0, n, 0.5f, b.data(), x.data()).code;
    ts_direct_allow_reuse(false);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(ts_direct_reuses(), 1) << tolerances[c];
    EXPECT_EQ(ts_direct_factorisations(), 1) << tolerances[c];
    iterations[c] = ts_direct_reuse_iterations();
    // |b - L x| / |b| of the chain's matrix.
    double rr = 0.0, bb = 0.0;
    for (int i = 0; i < n; ++i) {
      const auto I = static_cast<std::size_t>(i);
      double lx = ((i + 1) % 7 == 0 ? 6.0 : 2.0) * x[I] + 2.0 * x[I];
      if (i > 0) lx -= x[I - 1];
      if (i + 1 < n) lx -= x[I + 1];
      rr += (b[I] - lx) * (b[I] - lx);
      bb += b[I] * b[I];
    }
    EXPECT_LE(std::sqrt(rr / bb), tolerances[c]) << tolerances[c];
  }
  EXPECT_LT(iterations[0], iterations[1]) << iterations[0];
}

TEST(TsDirectSolve, RowWithoutEntriesFailsWithTheSolverStatusAndKeepsX) {
  for (const TsDirectKind k :
       {TsDirectKind::eigen_ldlt, TsDirectKind::cholmod, TsDirectKind::chol_by_size,
        TsDirectKind::eigen_lu, TsDirectKind::umfpack, TsDirectKind::klu}) {
    reset_state();
    const bool lu = k == TsDirectKind::eigen_lu || k == TsDirectKind::umfpack ||
                    k == TsDirectKind::klu;
    ts_direct_use(lu ? TsDirectKind::eigen_ldlt : k, lu ? k : TsDirectKind::eigen_lu);
    sparse_ts_clear();
    sparse_ts_add_left(1, 1, 2.0);
    sparse_ts_add_left(3, 3, 2.0);  // row and column 2 empty
    const double rhs[3] = {1.0, 1.0, 1.0};
    double x[3] = {7.0, 8.0, 9.0};
    int status = 0;
    if (lu) {
      status = sparse_ts_lu_factor(0, 3, 1.0f).code;
      if (status == 0) status = sparse_ts_lu_solve(rhs, x, 3).code;
    } else {
      status = sparse_ts_ldlt_solve(0, 3, 1.0f, rhs, x).code;
    }
    EXPECT_EQ(status, calc::kStatusSolver) << static_cast<int>(k);
    EXPECT_EQ(x[0], 7.0);
    EXPECT_EQ(x[1], 8.0);
    EXPECT_EQ(x[2], 9.0);
  }
  // No factors of this size: the solve refuses.
  reset_state();
  const double rhs[2] = {1.0, 1.0};
  double x[2] = {5.0, 5.0};
  int status = 0;
  status = sparse_ts_lu_solve(rhs, x, 2).code;
  EXPECT_EQ(status, calc::kStatusSolver);
  EXPECT_EQ(x[0], 5.0);
}

TEST(TsDirectSolve, EntryOutsideTheSystemIsNamed) {
  reset_state();
  spd_lists();
  std::string msg;
  EXPECT_EQ(sparse_ts_check(3, msg), 0);
  EXPECT_TRUE(msg.empty());
  sparse_ts_add_right_dt(2, 4, 1.0);
  EXPECT_EQ(sparse_ts_check(3, msg), calc::kStatusSolver);
  EXPECT_EQ(msg, "Entry (2, 4) of the time-step right matrix outside 3 unknowns");
  sparse_ts_clear();
  sparse_ts_add_left(0, 1, 1.0);  // a row 0 is stored as -1
  EXPECT_EQ(sparse_ts_check(3, msg), calc::kStatusSolver);
  EXPECT_EQ(msg, "Entry (0, 1) of the constant left matrix outside 3 unknowns");
  // The build leaves such entries out instead of failing.
  double rhs[3] = {0.0, 0.0, 0.0};
  const double x_old[3] = {1.0, 1.0, 1.0};
  sparse_ts_add_right(4, 4, 1.0);
  sparse_ts_rhs(0, 3, 1.0f, rhs, x_old);
  EXPECT_EQ(rhs[0] + rhs[1] + rhs[2], 0.0);
}

TEST(TsDirectSolve, PrintWritesTheSixMatricesUnderTheirHeadings) {
  reset_state();
  spd_lists();
  sparse_ts_add_right_dt(1, 1, 1.0);
  testing::internal::CaptureStdout();
  sparse_ts_print(0, 3, 0.5f);
  const std::string out = testing::internal::GetCapturedStdout();
  std::size_t at = 0;
  for (const char* h : {"LEFT MATRIX - KONSTANT PART:", "LEFT MATRIX - TIMESTEP DEPENDING PART:",
                        "LEFT MATRIX:", "RIGHT MATRIX - KONSTANT PART:",
                        "RIGHT MATRIX - TIMESTEP DEPENDING PART:", "RIGHT MATRIX:"}) {
    const std::size_t p = out.find(std::string(h) + "\n", at);
    ASSERT_NE(p, std::string::npos) << h;
    at = p + 1;
  }
  // The combined left diagonal is 2 + 1 / 0.5.
  EXPECT_NE(out.find("4.0000000000000000E+00"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 2), "\n\n");
}

}  // namespace
}  // namespace ts_direct_solve_test
}  // namespace quelm::ts

namespace quelm::ts {
namespace ts_direct_solve_test {
namespace {

// The store of an iterative step: a field block tridiag(-1, 4, -1) of four unknowns, a circuit
// row with a negative diagonal coupled to unknowns 1 and 2 (the system is symmetric, not
// definite) and an unknown that no equation uses (its row empty).
void circuit_store(TsSysStore& st, double field_diagonal) {
  ASSERT_EQ(init_sys_ts(st, 6), 0);
  int status = 0;
  for (int i = 1; i <= 4; ++i) {
    add_sys_entry_ts(st, TsSysValues::s, i, i, field_diagonal, status);
    if (i < 4) add_sys_entry_ts(st, TsSysValues::s, i + 1, i, -1.0, status);
  }
  add_sys_entry_ts(st, TsSysValues::s, 5, 5, -2.0, status);
  add_sys_entry_ts(st, TsSysValues::s, 5, 1, 0.5, status);
  add_sys_entry_ts(st, TsSysValues::s, 5, 2, -0.25, status);
  ASSERT_EQ(status, 0);
  for (int i = 1; i <= 6; ++i) st.rhs[ts_at(i - 1)] = i == 6 ? 0.0 : static_cast<double>(i);
  ts_sys_prune(st);
}

// |b - S x| over the six rows, from the entries as they were put in.
double store_residual(double field_diagonal, const std::vector<double>& x) {
  std::vector<double> r(6, 0.0);
  for (int i = 0; i < 4; ++i) {
    r[static_cast<std::size_t>(i)] += field_diagonal * x[static_cast<std::size_t>(i)];
    if (i < 3) {
      r[static_cast<std::size_t>(i)] -= x[static_cast<std::size_t>(i + 1)];
      r[static_cast<std::size_t>(i + 1)] -= x[static_cast<std::size_t>(i)];
    }
  }
  r[4] += -2.0 * x[4] + 0.5 * x[0] - 0.25 * x[1];
  r[0] += 0.5 * x[4];
  r[1] -= 0.25 * x[4];
  double sum = 0.0;
  for (int i = 0; i < 6; ++i) {
    const double b = i == 5 ? 0.0 : i + 1.0;
    sum += (b - r[static_cast<std::size_t>(i)]) * (b - r[static_cast<std::size_t>(i)]);
  }
  return std::sqrt(sum);
}

// The own store solved by the direct solver of the step: the indefinite system to rounding,
// the empty row's unknown 0, and a later pass of a slightly changed matrix by conjugate
// gradients on the kept factors (no factorisation) to their tolerance.
TEST(TsDirectSolve, TheOwnStoreOfAnIterativeStepIsSolvedWithKeptFactors) {
  reset_state();
  TsSysStore st;
  circuit_store(st, 4.0);
  std::vector<double> x(6, 0.0);
  ASSERT_EQ(sparse_ts_store_solve(st, TsSysValues::s, 6, st.rhs.data(), x.data()), 0);
  EXPECT_LT(store_residual(4.0, x), 1e-12);
  EXPECT_EQ(x[5], 0.0);
  const long factorisations = ts_direct_factorisations(), reuses = ts_direct_reuses();
  TsSysStore next;
  circuit_store(next, 4.01);
  ts_direct_allow_reuse(true, kTsKeptFactorPassTolerance);
  ASSERT_EQ(sparse_ts_store_solve(next, TsSysValues::s, 6, next.rhs.data(), x.data()), 0);
  ts_direct_allow_reuse(false);
  EXPECT_EQ(ts_direct_factorisations(), factorisations);
  EXPECT_EQ(ts_direct_reuses(), reuses + 1);
  EXPECT_LT(store_residual(4.01, x), 1e-6);
}

}  // namespace
}  // namespace ts_direct_solve_test
}  // namespace quelm::ts
