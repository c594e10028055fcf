// The unsymmetric systems: the own LU stores and the sparse LU bridges.
#include <gtest/gtest.h>

#include <complex>
#include <vector>

#include "base/solver_flag.h"
#include "calc/solver/sparse_lu.h"
#include "calc/solver/sparse_store.h"

namespace quelm::calc {
namespace {

// These tests check the unsymmetric solvers along two routes. A system helper picks the own solver
// with flag 0, initialises its linked store and adds entries by 1-based row and column; the
// factorisation then works in that store, and the solve overwrites the right-hand side with the
// solution. The bridge tests instead collect entries in a list outside the helpers, factorise it
// for a given size and solve on the kept factors. Solver flag, list and factors outlive a test, so
// each test sets or clears what it relies on.
struct ComSystem {
  explicit ComSystem(int n_, int capacity = kUnsymSlots) : store(capacity), n(n_) {
    set_solver_flag(0);
    init_sys_com(store, n, next_free);
  }
  void add(int i, int j, std::complex<double> v) {
    add_ele_sys_com(i, j, v.real(), v.imag(), store, next_free, flag);
  }
  SysStoreCom store;
  int n;
  int next_free = 0;
  int flag = 0;
};

struct VelSystem {
  explicit VelSystem(int n_, int capacity = kUnsymSlots) : store(capacity), n(n_) {
    set_solver_flag(0);
    init_sys_vel(store, n, next_free);
  }
  void add(int i, int j, double v) { add_ele_sys_vel(i, j, v, store, next_free, flag); }
  SysStoreVel store;
  int n;
  // The default initialisers run before the constructor body, so the value that init_sys_vel
  // stores here survives.
  int next_free = 0;
  int flag = 0;
};

TEST(OwnLu, PairOfPositionsSharesOneSlot) {
  VelSystem s(3);
  s.add(1, 3, 2.0);
  s.add(3, 1, 5.0);
  // Slots 1 to 3 belong to the diagonal, so the first free one is 4. Both entries go into slot 4,
  // chained from row 1, the smaller index: u takes (1,3) and l takes (3,1).
  EXPECT_EQ(s.next_free, 5);
  const int slot = s.store.link[1];
  EXPECT_EQ(s.store.col[slot], 3);
  EXPECT_EQ(s.store.u[slot], 2.0f);
  EXPECT_EQ(s.store.l[slot], 5.0f);
}

TEST(OwnLu, OneByOneSystemInvertsThePivot) {
  ComSystem s(1);
  s.add(1, 1, {2.0, 0.0});
  int status = -1;
  status = fact_sys_com(s.store, 1, s.next_free).code;
  ASSERT_EQ(status, 0);
  std::vector<float> re = {1.0f}, im = {1.0f};
  solve_sys_com(re, im, s.store, 1);
  // (1 + i) / 2 = 0.5 + 0.5i.
  EXPECT_FLOAT_EQ(re[0], 0.5f);
  EXPECT_FLOAT_EQ(im[0], 0.5f);
}

TEST(OwnLu, UnsymmetricRealSystemIsSolvedExactly) {
  // A = [[4, 1, 0], [2, 5, 1], [0, 3, 6]] with x = (1, 2, 3).
  VelSystem s(3);
  const double a[3][3] = {{4, 1, 0}, {2, 5, 1}, {0, 3, 6}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (a[i][j] != 0) s.add(i + 1, j + 1, a[i][j]);
  int status = -1;
  status = fact_sys_vel(s.store, 3, s.next_free).code;
  ASSERT_EQ(status, 0);
  // The right-hand side is A x: 4 + 2 = 6, 2 + 10 + 3 = 15 and 6 + 18 = 24.
  std::vector<float> x = {6.0f, 15.0f, 24.0f};
  solve_sys_vel(x, s.store, 3);
  EXPECT_NEAR(x[0], 1.0f, 1e-5f);
  EXPECT_NEAR(x[1], 2.0f, 1e-5f);
  EXPECT_NEAR(x[2], 3.0f, 1e-5f);
}

TEST(OwnLu, ComplexSystemWithFillInIsSolved) {
  // Arrow matrix: full first row and column, diagonal otherwise; every later row gets fill-in.
  const int n = 4;
  ComSystem s(n);
  std::vector<std::complex<double>> x = {{1, 1}, {2, 0}, {0, -1}, {1, 2}};
  std::vector<std::vector<std::complex<double>>> a(n, std::vector<std::complex<double>>(n));
  for (int i = 0; i < n; ++i) a[i][i] = {5.0 + i, 1.0};
  for (int j = 1; j < n; ++j) {
    a[0][j] = {1.0, 0.5};
    a[j][0] = {0.5, -1.0};
  }
  std::vector<float> re(n), im(n);
  for (int i = 0; i < n; ++i) {
    std::complex<double> b = 0;
    for (int j = 0; j < n; ++j) {
      if (a[i][j] != 0.0) s.add(i + 1, j + 1, a[i][j]);
      // The product is summed in double and rounded to float only once, when the row is complete.
      b += a[i][j] * x[j];
    }
    re[i] = static_cast<float>(b.real());
    im[i] = static_cast<float>(b.imag());
  }
  // Taken after assembly, so the difference counts fill-in alone. Eliminating equation 1 couples
  // equations 2, 3 and 4 with each other: six new positions, but three slots, as (i,j) and (j,i)
  // share one.
  const int before = s.next_free;
  int status = -1;
  status = fact_sys_com(s.store, n, s.next_free).code;
  ASSERT_EQ(status, 0);
  EXPECT_EQ(s.next_free - before, 3);  // fill-in (2,3), (2,4), (3,4)
  solve_sys_com(re, im, s.store, n);
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(re[i], x[i].real(), 1e-5) << i;
    EXPECT_NEAR(im[i], x[i].imag(), 1e-5) << i;
  }
}

TEST(OwnLu, TridiagonalMatrixHasNoFillIn) {
  VelSystem s(5);
  for (int i = 1; i <= 5; ++i) {
    s.add(i, i, 4.0);
    if (i < 5) {
      s.add(i, i + 1, -1.0);
      s.add(i + 1, i, -2.0);
    }
  }
  const int before = s.next_free;
  int status = -1;
  status = fact_sys_vel(s.store, 5, s.next_free).code;
  EXPECT_EQ(status, 0);
  // Eliminating equation i changes only the diagonal of equation i + 1, which has its slot from
  // the start.
  EXPECT_EQ(s.next_free, before);
}

TEST(OwnLu, StoreRunningFullDuringFactorisationStopsWithStatus2) {
  // The arrow matrix of 4 equations needs slots 5..7 for its entries and 8..10 for fill-in.
  for (const auto& [capacity, expected] : {std::pair{11, 0}, std::pair{10, 2}, std::pair{9, 2}}) {
    VelSystem s(4, capacity);
    for (int i = 1; i <= 4; ++i) s.add(i, i, 5.0);
    for (int j = 2; j <= 4; ++j) {
      s.add(1, j, 1.0);
      s.add(j, 1, 1.0);
    }
    // Assembly must not raise the flag itself, even at capacity 9, where the entries end at slot
    // 7; status 2 then comes from the factorisation.
    ASSERT_EQ(s.flag, 0);
    int status = -1;
    status = fact_sys_vel(s.store, 4, s.next_free).code;
    EXPECT_EQ(status, expected) << "capacity " << capacity;
    // Slots are numbered from 1, so index 0 adds one element to the capacity.
    EXPECT_LE(static_cast<int>(s.store.col.size()), capacity + 1);
  }
}

TEST(OwnLu, ZeroPivotGivesTheSolverStatusInsteadOfATrap) {
  VelSystem s(2);
  // Without a (1,1) entry the first pivot stays 0. The matrix [[0, 1], [1, 1]] has determinant -1
  // and could be solved with a row exchange, so status 309 shows that the elimination keeps to the
  // diagonal pivots.
  s.add(1, 2, 1.0);
  s.add(2, 1, 1.0);
  s.add(2, 2, 1.0);
  int status = -1;
  status = fact_sys_vel(s.store, 2, s.next_free).code;
  EXPECT_EQ(status, 309);
  // No entry is added, so the only pivot is the zero left by the initialisation.
  ComSystem c(1);
  status = fact_sys_com(c.store, 1, c.next_free).code;
  EXPECT_EQ(status, 309);
}

TEST(OwnLu, DirectChoiceForwardsToTheLuTriplets) {
  VelSystem s(2);
  // This must follow the construction of the system, which sets the flag to 0.
  set_solver_flag(1);
  sparse_lu_vel_clear();
  s.add(1, 2, 3.0);
  EXPECT_EQ(sparse_lu_vel_count(), 1);
  // Still n + 1 = 3: the entry went to the triplet list and took no slot.
  EXPECT_EQ(s.next_free, 3);
  ComSystem c(2);
  // Constructing c has set the flag back to 0.
  set_solver_flag(1);
  sparse_lu_clear();
  c.add(2, 1, {1.0, 2.0});
  EXPECT_EQ(sparse_lu_count(), 1);
}

TEST(SparseLuBridge, OneByOneComplexSystem) {
  sparse_lu_clear();
  sparse_lu_add(1, 1, 2.0, 0.0);
  int status = -1;
  status = sparse_lu_factor(1).code;
  ASSERT_EQ(status, 0);
  std::vector<float> re = {1.0f}, im = {1.0f};
  status = sparse_lu_solve(re, im, 1).code;
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(re[0], 0.5f);
  EXPECT_FLOAT_EQ(im[0], 0.5f);
}

TEST(SparseLuBridge, EntriesAreSummedInAnyOrderAndFactorsServeSeveralSolves) {
  sparse_lu_vel_clear();
  // A = [[3, 1], [-2, 4]] given in pieces, out of order.
  sparse_lu_vel_add(2, 2, 1.0);
  sparse_lu_vel_add(1, 1, 2.0);
  sparse_lu_vel_add(2, 1, -2.0);
  sparse_lu_vel_add(1, 2, 1.0);
  sparse_lu_vel_add(2, 2, 3.0);
  // The parts add up to 2 + 1 = 3 at (1,1) and 1 + 3 = 4 at (2,2).
  sparse_lu_vel_add(1, 1, 1.0);
  int status = -1;
  status = sparse_lu_vel_factor(2).code;
  ASSERT_EQ(status, 0);
  std::vector<float> b = {4.0f, 2.0f};  // x = (1, 1)
  status = sparse_lu_vel_solve(b, 2).code;
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(b[0], 1.0f, 1e-6f);
  EXPECT_NEAR(b[1], 1.0f, 1e-6f);
  sparse_lu_vel_clear();  // clearing the list keeps the factors
  std::vector<float> again = {4.0f, 2.0f};
  status = sparse_lu_vel_solve(again, 2).code;
  // Exact equality is meant: the same factors and right-hand side repeat the same arithmetic.
  EXPECT_EQ(again, b);
}

TEST(SparseLuBridge, SingularOrInvalidSystemsGiveStatus309) {
  sparse_lu_clear();
  int status = 0;
  status = sparse_lu_factor(2).code;  // empty list: zero matrix
  EXPECT_EQ(status, 309);
  sparse_lu_add(1, 1, 1.0, 0.0);
  // Adding takes no matrix size, so the range can be checked only when the factorisation is given
  // n.
  sparse_lu_add(3, 3, 1.0, 0.0);  // outside a 2 x 2 matrix
  status = sparse_lu_factor(2).code;
  EXPECT_EQ(status, 309);
  sparse_lu_vel_clear();
  sparse_lu_vel_add(1, 1, 1.0);
  sparse_lu_vel_add(1, 2, 1.0);
  sparse_lu_vel_add(2, 1, 1.0);
  // Both rows are equal, so elimination leaves the second pivot at 1 - 1 = 0.
  sparse_lu_vel_add(2, 2, 1.0);
  status = sparse_lu_vel_factor(2).code;
  EXPECT_EQ(status, 309);
}

TEST(SparseLuBridge, SolveWithoutGoodFactorsIsRefused) {
  std::vector<float> re = {1.0f}, im = {2.0f};
  int status = 0;
  testing::internal::CaptureStdout();
  status = sparse_lu_solve(re, im, 1).code;
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 309);
  EXPECT_EQ(out, "solving failed\n");
  // A refused solve leaves the right-hand side as it was.
  EXPECT_EQ(re[0], 1.0f);
  // Factors of another size do not serve.
  sparse_lu_vel_clear();
  sparse_lu_vel_add(1, 1, 2.0);
  status = sparse_lu_vel_factor(1).code;
  ASSERT_EQ(status, 0);
  std::vector<float> b = {1.0f, 1.0f};
  testing::internal::CaptureStdout();
  status = sparse_lu_vel_solve(b, 2).code;
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 309);
  EXPECT_EQ(out, "solving failed\n");
}

}  // namespace
}  // namespace quelm::calc
