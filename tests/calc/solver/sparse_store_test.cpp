// The symmetric linked store, the symmetric direct bridge and the own iterative solver.
#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <new>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "base/errors.h"
#include "base/program_state.h"
#include "base/solver_flag.h"
#include "calc/solver/solve_sys_it.h"
#include "calc/solver/eigen_bridge.h"
#include "calc/solver/sparse_chol.h"
#include "calc/solver/sparse_state.h"
#include "calc/solver/sparse_store.h"
#include "platform/parallel_blocks.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace {

// A store of n equations for the own solvers.
struct OwnSystem {
  explicit OwnSystem(int n_, int capacity = kStaticSlots) : store(capacity), n(n_), rhs(n_) {
    set_solver_flag(0);
    init_sys_it(store, rhs, n, next_free);
  }
  void add(int i, int j, float v) { add_sys_entry(i, j, v, store, next_free, flag); }
  SysStoreIt store;
  int n;
  std::vector<double> rhs;
  int next_free = 0;
  int flag = 0;
};

TEST(SymmetricStore, InitialisationClearsTheDiagonalAndSetsTheNextFreeSlot) {
  OwnSystem s(3);
  EXPECT_EQ(s.next_free, 4);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(s.store.col[i], i);
    EXPECT_EQ(s.store.link[i], 0);
  }
  SysStoreIt empty;
  std::vector<double> none;
  int next_free = -1;
  init_sys_it(empty, none, 0, next_free);
  EXPECT_EQ(next_free, 1);
}

TEST(SymmetricStore, EntriesMergeIntoOneSlotAndTheLowerTriangleIsIgnored) {
  OwnSystem s(3);
  s.add(1, 3, 2.0f);
  s.add(1, 3, 0.5f);
  s.add(3, 1, 9.0f);  // lower triangle: nothing happens
  s.add(2, 2, 4.0f);
  s.add(2, 2, 1.0f);
  s.add(1, 2, 0.0f);  // a zero contribution still creates its slot
  EXPECT_EQ(s.next_free, 6);
  EXPECT_EQ(s.store.values[2], 5.0f);
  const int first = s.store.link[1];
  EXPECT_EQ(s.store.col[first], 3);
  EXPECT_EQ(s.store.values[first], 2.5f);
  const int second = s.store.link[first];
  EXPECT_EQ(s.store.col[second], 2);
  EXPECT_EQ(s.store.link[second], 0);
  EXPECT_EQ(s.flag, 0);
}

TEST(SymmetricStore, FlagRisesWhenTheLastButOneSlotIsCreatedAndNothingIsWrittenBeyond) {
  // Capacity 8 with 2 equations: slots 3..8 can be created; slot 7 raises the flag.
  OwnSystem s(2, 8);
  s.n = 2;
  for (int k = 0; k < 4; ++k) {
    // Each entry needs a new slot in row 1: use fresh columns beyond n, as the store allows.
    s.add(1, 3 + k, 1.0f);
  }
  EXPECT_EQ(s.next_free, 7);
  EXPECT_EQ(s.flag, 0);
  s.add(1, 10, 1.0f);  // slot 7
  EXPECT_EQ(s.flag, kStoreFull);
  s.flag = 0;
  s.add(1, 11, 1.0f);  // slot 8, the last one
  s.add(1, 12, 1.0f);  // no slot left: dropped
  EXPECT_EQ(s.next_free, 9);
  EXPECT_EQ(s.flag, kStoreFull);
  EXPECT_LE(static_cast<int>(s.store.values.size()), 9);
}

TEST(SymmetricStore, DirectChoiceAppendsTripletsAndLeavesTheStoreAlone) {
  OwnSystem s(2);
  set_solver_flag(1);
  sparse_chol_clear();
  s.add(2, 1, 3.0f);
  s.add(1, 1, 1.0f);
  EXPECT_EQ(sparse_chol_count(), 2);
  EXPECT_EQ(s.store.values[1], 0.0f);
  EXPECT_EQ(s.next_free, 3);
}

TEST(SymmetricStore, MatrixVectorProductMirrorsTheUpperTriangle) {
  OwnSystem s(3);
  s.add(1, 1, 2.0f);
  s.add(2, 2, 3.0f);
  s.add(3, 3, 4.0f);
  s.add(1, 2, -1.0f);
  s.add(2, 3, 0.5f);
  const std::vector<double> x = {1.0f, 2.0f, 3.0f};
  std::vector<double> y(3, 7.0f);
  mtx_vec_mult(s.store, x, y, 3);
  EXPECT_FLOAT_EQ(y[0], 2.0f - 2.0f);
  EXPECT_FLOAT_EQ(y[1], -1.0f + 6.0f + 1.5f);
  EXPECT_FLOAT_EQ(y[2], 1.0f + 12.0f);
  std::vector<double> untouched = {5.0f};
  mtx_vec_mult(s.store, x, untouched, 0);
  EXPECT_EQ(untouched[0], 5.0f);
}

TEST(SymmetricDirect, SummedEntriesAndTheUpperTriangleAreSolved) {
  set_solver_flag(1);
  sparse_chol_clear();
  // [[4, 1], [1, 3]] with the (1, 1) entry given in two parts and a lower entry that is ignored.
  sparse_chol_add(1, 1, 3.0f);
  sparse_chol_add(1, 1, 1.0f);
  sparse_chol_add(1, 2, 1.0f);
  sparse_chol_add(2, 1, 100.0f);
  sparse_chol_add(2, 2, 3.0f);
  std::vector<double> rhs = {1.0f, 2.0f};
  int status = -1;
  status = sparse_chol_solve(rhs, 2).code;
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(rhs[0], 1.0f / 11.0f, 1e-7f);
  EXPECT_NEAR(rhs[1], 7.0f / 11.0f, 1e-7f);
  // The list is only read: the same solve again gives the same result.
  std::vector<double> again = {1.0f, 2.0f};
  status = sparse_chol_solve(again, 2).code;
  EXPECT_EQ(again, rhs);
  EXPECT_EQ(sparse_chol_count(), 5);
}

TEST(SymmetricDirect, AnalysisIsKeptWhileThePatternStaysAndMadeAfreshWhenItChanges) {
  // Each case: the entries of a system, its solution, and whether it has the pattern of the
  // case before (then only the numeric factorisation may run).
  struct Case {
    std::vector<std::tuple<int, int, double>> entries;
    std::vector<double> x;
    bool same_pattern;
  };
  const Case cases[] = {
      {{{1, 1, 4}, {1, 2, 1}, {2, 2, 3}, {2, 3, 1}, {3, 3, 2}}, {1, -1, 2}, false},
      // new values in the same positions, one of them given in two parts
      {{{1, 1, 2}, {1, 1, 3}, {1, 2, -1}, {2, 2, 6}, {2, 3, 2}, {3, 3, 5}}, {2, 1, -1}, true},
      // an entry in a new position
      {{{1, 1, 5}, {1, 2, -1}, {1, 3, 1}, {2, 2, 6}, {2, 3, 2}, {3, 3, 5}}, {1, 0, 1}, false},
      // a larger system
      {{{1, 1, 2}, {2, 2, 2}, {3, 3, 2}, {4, 4, 2}, {3, 4, 1}}, {1, 2, 3, 4}, false},
      {{{1, 1, 3}, {2, 2, 2}, {3, 3, 2}, {4, 4, 7}, {3, 4, -1}}, {1, 1, 1, 1}, true},
  };
  sparse_chol_forget();
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    const int n = static_cast<int>(c.x.size());
    sparse_chol_clear();
    std::vector<double> a(static_cast<std::size_t>(n * n), 0.0);
    for (auto [i, j, v] : c.entries) {
      sparse_chol_add(i, j, v);
      a[static_cast<std::size_t>((i - 1) * n + j - 1)] += v;
      if (i != j) a[static_cast<std::size_t>((j - 1) * n + i - 1)] += v;
    }
    std::vector<double> rhs(c.x.size(), 0.0);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) rhs[i] += a[static_cast<std::size_t>(i * n + j)] * c.x[j];
    }
    const long analyses = sparse_chol_analyses(), factorisations = sparse_chol_factorisations();
    int status = -1;
    status = sparse_chol_solve(rhs, n).code;
    ASSERT_EQ(status, 0) << k;
    for (int i = 0; i < n; ++i) EXPECT_NEAR(rhs[i], c.x[i], 1e-12) << k;
    EXPECT_EQ(sparse_chol_analyses() - analyses, c.same_pattern ? 0 : 1) << k;
    EXPECT_EQ(sparse_chol_factorisations() - factorisations, 1) << k;
  }
  // A forgotten analysis is made again even for the same pattern.
  sparse_chol_forget();
  std::vector<double> rhs = {3.0, 2.0, 2.0, 7.0};
  const long analyses = sparse_chol_analyses();
  int status = -1;
  status = sparse_chol_solve(rhs, 4).code;
  EXPECT_EQ(status, 0);
  EXPECT_EQ(sparse_chol_analyses() - analyses, 1);
}

TEST(SymmetricDirect, IndefiniteMatrixWithNonZeroPivotsIsSolved) {
  sparse_chol_clear();
  sparse_chol_add(1, 1, 1.0f);
  sparse_chol_add(1, 2, 2.0f);
  sparse_chol_add(2, 2, -1.0f);
  std::vector<double> rhs = {3.0f, 1.0f};  // x = (1, 1)
  int status = -1;
  status = sparse_chol_solve(rhs, 2).code;
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(rhs[0], 1.0f, 1e-6f);
  EXPECT_NEAR(rhs[1], 1.0f, 1e-6f);
}

TEST(SymmetricDirect, FailuresGiveStatus309AndLeaveTheRightHandSide) {
  struct Case {
    const char* what;
    std::vector<std::tuple<int, int, float>> entries;
    int n;
  };
  const Case cases[] = {
      {"empty list", {}, 2},
      {"zero row", {{1, 1, 1.0f}}, 2},
      {"entry outside the matrix", {{1, 1, 1.0f}, {2, 2, 1.0f}, {3, 3, 1.0f}}, 2},
      {"no equations", {}, 0},
  };
  for (const Case& c : cases) {
    sparse_chol_clear();
    for (auto [i, j, v] : c.entries) sparse_chol_add(i, j, v);
    std::vector<double> rhs = {1.5f, 2.5f};
    int status = 0;
    status = sparse_chol_solve(rhs, c.n).code;
    EXPECT_EQ(status, 309) << c.what;
    EXPECT_EQ(rhs[0], 1.5f) << c.what;
    EXPECT_EQ(rhs[1], 2.5f) << c.what;
  }
}

// The virtual memory of this process in bytes, from /proc/self/status (0 when unknown).
std::size_t virtual_memory() {
  const std::string status = quelm::test::read_file("/proc/self/status");
  const std::size_t at = status.find("VmSize:");
  return at == std::string::npos ? 0 : std::stoul(status.substr(at + 7)) * 1024;
}

// Under an address-space limit that leaves no room for the BLAS's work buffer (`ulimit -v`)
// the supernodal factorisation fails as an allocation does, at once, instead of the BLAS
// retrying its mapping for as long as it is let. In a child process, ended by an alarm when it
// hangs.
TEST(SymmetricDirect, NoRoomForTheBlasBufferFailsTheFactorisationAsAnAllocation) {
  set_solver_flag(1);
  sparse_chol_clear();
  const int n = 3000;
  for (int i = 1; i <= n; ++i) {
    sparse_chol_add(i, i, 4.0f);
    if (i < n) sparse_chol_add(i, i + 1, -1.0f);
  }
  std::vector<double> rhs(static_cast<std::size_t>(n), 1.0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(20);
    SparseState& s = *state().calc.sparse;
    s.factor_path = FactorPath::Supernodal;
    s.blas_buffer_held = false;
    sparse_chol_forget();
    rlimit limit{};
    ::getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = virtual_memory() + (std::size_t{96} << 20);
    ::setrlimit(RLIMIT_AS, &limit);
    int status = -1;
    try {
      status = sparse_chol_solve(rhs, n).code;
    } catch (const std::bad_alloc&) {
      ::_exit(0);
    }
    ::_exit(status == 0 ? 2 : 3);
  }
  int w = 0;
  ASSERT_EQ(::waitpid(child, &w, 0), child);
  ASSERT_TRUE(WIFEXITED(w)) << "ended by signal " << (WIFSIGNALED(w) ? WTERMSIG(w) : 0);
  EXPECT_EQ(WEXITSTATUS(w), 0);
}

TEST(SymmetricDirect, ClearEntryKeepsTheDiagonalPositionInThePattern) {
  sparse_chol_clear();
  sparse_chol_add(2, 2, 1.0f);
  sparse_chol_add(1, 2, 5.0f);
  sparse_chol_add(2, 2, 2.0f);
  sparse_chol_clear_entry(2, 2);
  EXPECT_EQ(sparse_chol_count(), 2);
  sparse_chol_clear_entry(3, 3);  // nothing to remove, a zero diagonal entry appended
  EXPECT_EQ(sparse_chol_count(), 3);
  sparse_chol_clear_entry(1, 2);
  EXPECT_EQ(sparse_chol_count(), 2);
}

TEST(SymmetricDirect, TimeStepVariantSolvesForTheCorrection) {
  sparse_chol_clear();
  sparse_chol_add(1, 1, 2.0f);
  sparse_chol_add(2, 2, 4.0f);
  sparse_chol_add(1, 2, 1.0f);
  const std::vector<float> rhs = {5.0f, 9.0f};  // x = (1.571428.., 1.857142..)
  std::vector<double> x = {0.0, 0.0};
  int status = -1;
  status = sparse_chol_solve_init(x, rhs, 2, 1).code;
  ASSERT_EQ(status, 0);
  std::vector<double> again = x;
  status = sparse_chol_solve_init(again, rhs, 2, 0).code;  // exact guess: zero correction
  EXPECT_NEAR(again[0], x[0], 1e-12);
  EXPECT_NEAR(again[1], x[1], 1e-12);
  EXPECT_NEAR(2 * x[0] + x[1], 5.0, 1e-12);
  EXPECT_NEAR(x[0] + 4 * x[1], 9.0, 1e-12);
}

TEST(SymmetricDirect, TimeStepVariantReportsASetupFailure) {
  sparse_chol_clear();
  sparse_chol_add(1, 1, 1.0f);
  const std::vector<float> rhs = {1.0f, 1.0f};
  std::vector<double> x = {3.0, 4.0};
  int status = 0;
  testing::internal::CaptureStdout();
  status = sparse_chol_solve_init(x, rhs, 2, 0).code;
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 309);
  EXPECT_EQ(out, "setup failed\nN 2 Triplets 1\n");
  EXPECT_EQ(x[0], 3.0);
}

// The m x m grid of the five-point Laplacian with a unit diagonal shift, in the direct
// solver's list, and the right-hand side of the solution x(i) = 1 + i mod 7.
std::vector<double> list_grid(int m) {
  sparse_chol_clear();
  const int n = m * m;
  std::vector<double> x(static_cast<std::size_t>(n)), rhs(static_cast<std::size_t>(n), 0.0);
  for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = 1.0 + i % 7;
  auto add = [&](int i, int j, double v) {  // 0-based, upper triangle
    sparse_chol_add(i + 1, j + 1, v);
    rhs[static_cast<std::size_t>(i)] += v * x[static_cast<std::size_t>(j)];
    if (i != j) rhs[static_cast<std::size_t>(j)] += v * x[static_cast<std::size_t>(i)];
  };
  for (int r = 0; r < m; ++r) {
    for (int c = 0; c < m; ++c) {
      const int i = r * m + c;
      add(i, i, 5.0);
      if (c + 1 < m) add(i, i + 1, -1.0);
      if (r + 1 < m) add(i, i + m, -1.0);
    }
  }
  return rhs;
}

TEST(SymmetricDirect, BothFactorisationsGiveTheSameResultsAndStatus) {
  // The path forced: the simplicial LDL^T, or the supernodal LL^T for every system.
  struct Case {
    const char* what;
    std::vector<std::tuple<int, int, double>> entries;
    std::vector<double> rhs;
    int status;
    bool supernodal;  // the supernodal path keeps the analysis (when chosen)
  };
  const Case cases[] = {
      {"positive definite", {{1, 1, 4.0}, {1, 2, 1.0}, {2, 2, 3.0}}, {6.0, 7.0}, 0, true},
      {"indefinite: the LDL^T takes over", {{1, 1, 1.0}, {1, 2, 2.0}, {2, 2, -1.0}}, {3.0, 1.0},
       0, false},
      {"zero row", {{1, 1, 1.0}}, {1.5, 2.5}, 309, false},
      {"empty list", {}, {1.5, 2.5}, 309, false},
  };
  for (const Case& c : cases) {
    std::vector<double> results[2];
    for (int path = 0; path < 2; ++path) {
      state().calc.sparse->factor_path =
          path == 0 ? FactorPath::Simplicial : FactorPath::Supernodal;
      sparse_chol_forget();
      sparse_chol_clear();
      for (auto [i, j, v] : c.entries) sparse_chol_add(i, j, v);
      results[path] = c.rhs;
      int status = -1;
      status = sparse_chol_solve(results[path], 2).code;
      EXPECT_EQ(status, c.status) << c.what << " path " << path;
      EXPECT_EQ(sparse_chol_uses_supernodal(), path == 1 && c.supernodal) << c.what;
    }
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(results[1][i], results[0][i], 1e-14) << c.what;
  }
  // A larger system, solved again with the kept supernodal analysis.
  state().calc.sparse->factor_path = FactorPath::Supernodal;
  sparse_chol_forget();
  for (int round = 0; round < 2; ++round) {
    std::vector<double> x = list_grid(30);
    const long analyses = sparse_chol_analyses();
    int status = -1;
    status = sparse_chol_solve(x, 900).code;
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(sparse_chol_uses_supernodal());
    EXPECT_EQ(sparse_chol_analyses() - analyses, round == 0 ? 1 : 0);
    for (int i = 0; i < 900; ++i) EXPECT_NEAR(x[i], 1.0 + i % 7, 1e-12) << i;
  }
  // The time-step variant takes the same choice.
  const std::vector<double> b = list_grid(30);
  const std::vector<float> rhs(b.begin(), b.end());
  std::vector<double> x(900, 0.0);
  int status = -1;
  status = sparse_chol_solve_init(x, rhs, 900, 1).code;
  ASSERT_EQ(status, 0);
  for (int i = 0; i < 900; ++i) EXPECT_NEAR(x[i], 1.0 + i % 7, 1e-5) << i;
}

// The n x n band matrix with `band` off-diagonals of -1 on either side and the diagonal
// 2 band + 1, in the direct solver's list, and the right-hand side of x(i) = 1 + i mod 5.
std::vector<double> list_band(int n, int band) {
  sparse_chol_clear();
  std::vector<double> rhs(static_cast<std::size_t>(n), 0.0);
  auto x = [](int i) { return 1.0 + i % 5; };
  for (int i = 0; i < n; ++i) {
    sparse_chol_add(i + 1, i + 1, 2.0 * band + 1.0);
    rhs[static_cast<std::size_t>(i)] += (2.0 * band + 1.0) * x(i);
    for (int j = i + 1; j < std::min(n, i + band + 1); ++j) {
      sparse_chol_add(i + 1, j + 1, -1.0);
      rhs[static_cast<std::size_t>(i)] -= x(j);
      rhs[static_cast<std::size_t>(j)] -= x(i);
    }
  }
  return rhs;
}

TEST(SymmetricDirect, FactorisationIsChosenByTheAnalysisOfTheFactorNotByTheSize) {
  // A long chain has a factor of two entries per column whatever its length: the simplicial
  // LDL^T; a small system with a dense band has large supernodes: the supernodal LL^T.
  struct Case {
    int n, band;
    bool supernodal;
  };
  const Case cases[] = {{20000, 1, false}, {60000, 2, false}, {400, 60, true}, {3000, 40, true}};
  state().calc.sparse->factor_path = FactorPath::ByAnalysis;
  for (const Case& c : cases) {
    sparse_chol_forget();
    std::vector<double> x = list_band(c.n, c.band);
    int status = -1;
    status = sparse_chol_solve(x, c.n).code;
    ASSERT_EQ(status, 0) << c.n;
    EXPECT_EQ(sparse_chol_uses_supernodal(), c.supernodal) << c.n << " " << c.band;
    for (int i = 0; i < c.n; i += 97) EXPECT_NEAR(x[i], 1.0 + i % 5, 1e-10) << c.n << " " << i;
  }
}

// The entries of an m x m five-point grid whose diagonal comes in three parts, each part a
// sweep over the grid of its own (so that the parts of a place lie apart in the list and their
// sum depends on its order), the off-diagonals -1 scaled by `scale`; reversed on request.
std::vector<std::tuple<int, int, double>> split_grid(int m, double scale, bool reversed) {
  std::vector<std::tuple<int, int, double>> list;
  const int n = m * m;
  for (const double part : {0.1 * scale, 4.2, 0.7 + scale}) {
    for (int i = 1; i <= n; ++i) list.emplace_back(i, i, part);
  }
  for (int i = 0; i < n; ++i) {
    if ((i + 1) % m != 0) list.emplace_back(i + 1, i + 2, -scale);
    if (i + m < n) list.emplace_back(i + 1, i + m + 1, -scale);
  }
  if (reversed) std::reverse(list.begin(), list.end());
  return list;
}

std::vector<double> solve_entries(const std::vector<std::tuple<int, int, double>>& list, int n,
                                  bool fresh, int& status, bool repeated = false) {
  if (fresh) sparse_chol_forget();
  sparse_chol_clear();
  for (auto [i, j, v] : list) sparse_chol_add(i, j, v);
  std::vector<double> x(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = std::sin(0.1 * i);
  status = sparse_chol_solve(x, n, repeated).code;
  return x;
}

// The supernodal factorisation of a pattern solved pass after pass also tries the nested
// dissection and keeps it where it counts fewer operations; a single solve takes AMD's
// ordering. Which one holds follows from the pattern and that flag alone, so a solve gives the
// same digits after whatever was solved before (a worker process solves only some of a run's
// positions). On a small grid AMD's ordering is the better one, on a larger the dissection.
TEST(SymmetricDirect, TheSupernodalOrderingFollowsThePatternAndTheRepeatFlagAlone) {
  state().calc.sparse->factor_path = FactorPath::Supernodal;
  struct Case {
    int m;
    bool dissection_fewer;
  };
  for (const Case c : {Case{40, false}, Case{90, true}}) {
    SCOPED_TRACE("grid " + std::to_string(c.m));
    const int n = c.m * c.m;
    const auto list = split_grid(c.m, 1.0, false);
    int status = -1;
    std::vector<double> fresh[2];
    double operations[2] = {};
    for (const bool repeated : {false, true}) {
      fresh[repeated] = solve_entries(list, n, true, status, repeated);
      ASSERT_EQ(status, 0);
      operations[repeated] = state().calc.sparse->eigen->chol.supernodal.cholmod().fl;
    }
    if (c.dissection_fewer) {
      EXPECT_LT(operations[1], 0.9 * operations[0]);
    } else {
      EXPECT_EQ(operations[1], operations[0]);
      EXPECT_TRUE(fresh[1] == fresh[0]);
    }
    // The solution against the matrix of the list.
    std::vector<double> ax(static_cast<std::size_t>(n), 0.0);
    const auto& x = fresh[1];
    for (auto [i, j, v] : list) {
      ax[static_cast<std::size_t>(i - 1)] += v * x[static_cast<std::size_t>(j - 1)];
      if (i != j) ax[static_cast<std::size_t>(j - 1)] += v * x[static_cast<std::size_t>(i - 1)];
    }
    for (int i = 0; i < n; ++i) {
      ASSERT_NEAR(ax[static_cast<std::size_t>(i)], std::sin(0.1 * i), 1e-12) << i;
      ASSERT_NEAR(fresh[0][static_cast<std::size_t>(i)], x[static_cast<std::size_t>(i)], 1e-12)
          << i;
    }
    // Kept pattern, the flags in turn: each solve as the fresh one of its flag, bit for bit.
    for (const bool repeated : {false, true, true, false, true}) {
      const long analyses = sparse_chol_analyses();
      const std::vector<double> kept = solve_entries(list, n, false, status, repeated);
      ASSERT_EQ(status, 0);
      EXPECT_LE(sparse_chol_analyses() - analyses, 1);
      for (int i = 0; i < n; ++i) ASSERT_EQ(kept[i], fresh[repeated][i]) << repeated << " " << i;
    }
  }
}

// The nested dissection's library puts handlers of its own on the terminate and abort signals
// while it orders and put the program's back as one-shot handlers: a second close request
// then ended the program at once by the default action. The program's actions stay as they
// were, flags included.
void noted_signal(int) {}

TEST(SymmetricDirect, TheDissectionLeavesTheSignalActionsAsTheyWere) {
  state().calc.sparse->factor_path = FactorPath::Supernodal;
  struct sigaction mine {}, old[2] {};
  mine.sa_handler = noted_signal;
  sigemptyset(&mine.sa_mask);
  mine.sa_flags = 0;
  const int signals[2] = {SIGTERM, SIGABRT};
  for (int k = 0; k < 2; ++k) ASSERT_EQ(::sigaction(signals[k], &mine, &old[k]), 0);
  const int m = 90, n = m * m;
  int status = -1;
  solve_entries(split_grid(m, 1.0, false), n, true, status, true);
  EXPECT_EQ(status, 0);
  for (int k = 0; k < 2; ++k) {
    struct sigaction now {};
    ::sigaction(signals[k], &old[k], &now);
    EXPECT_EQ(now.sa_handler, noted_signal) << signals[k];
    EXPECT_EQ(now.sa_flags & (SA_RESETHAND | SA_NODEFER | SA_RESTART), 0) << signals[k];
  }
  sigset_t blocked;
  ::pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
  EXPECT_EQ(sigismember(&blocked, SIGTERM), 0);
}

TEST(SymmetricDirect, ListOfTheKeptPositionsSolvesAsAFreshBuildBitForBit) {
  // Every pass on one mesh hands over its entries at the same positions in the same order; the
  // kept matrix takes them without a new build, and must sum them as the build would.
  const int m = 20, n = m * m;
  for (const FactorPath path : {FactorPath::Simplicial, FactorPath::Supernodal}) {
    state().calc.sparse->factor_path = path;
    int status = -1;
    solve_entries(split_grid(m, 1.0, false), n, true, status);
    ASSERT_EQ(status, 0);
    struct Case {
      double scale;
      bool reversed;  // the same pattern from another order of the entries: built afresh
    };
    for (const Case c : {Case{1.3, false}, Case{0.7, false}, Case{1.1, true}, Case{0.9, true}}) {
      const auto list = split_grid(m, c.scale, c.reversed);
      const long analyses = sparse_chol_analyses();
      const std::vector<double> kept = solve_entries(list, n, false, status);
      ASSERT_EQ(status, 0);
      EXPECT_EQ(sparse_chol_analyses(), analyses) << "the pattern's analysis is kept";
      const std::vector<double> fresh = solve_entries(list, n, true, status);
      ASSERT_EQ(status, 0);
      for (int i = 0; i < n; ++i) ASSERT_EQ(kept[i], fresh[i]) << c.scale << " " << i;
    }
    // A list whose entry leaves the matrix is refused whatever plan is kept.
    auto outside = split_grid(m, 1.0, false);
    solve_entries(outside, n, true, status);
    std::get<1>(outside.back()) = n + 1;
    solve_entries(outside, n, false, status);
    EXPECT_EQ(status, 309);
  }
}

// A later list of the kept positions is summed into the kept matrix without a build: on one
// thread in the list's order, each entry added to its place, on a pool place by place. Either
// way each place takes its entries in list order, the first as it is (a negative zero stays
// one), so the values are those of a fresh build bit for bit; a list with one entry at another
// position is built afresh.
TEST(SymmetricDirect, KeptPlacesSumALaterListAsAFreshBuildOnOneThreadAndOnAPool) {
  const int m = 220, n = m * m;  // enough places for blocks on four threads
  std::vector<RealTriplet> first;
  for (auto [i, j, v] : split_grid(m, 1.0, false)) first.emplace_back(i - 1, j - 1, v);
  platform::BlockThreads pool(4);
  for (const int threads : {1, 4}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    CholAnalysis kept;
    ASSERT_TRUE(chol_assemble_kept(kept, first, n));
    const long found = kept.places_found;
    struct Case {
      double scale;
      bool move_one;  // the last entry at another position of the pattern
    };
    for (const Case c : {Case{1.3, false}, Case{0.0, false}, Case{0.7, true}}) {
      std::vector<RealTriplet> later;
      for (auto [i, j, v] : split_grid(m, c.scale, false)) later.emplace_back(i - 1, j - 1, v);
      if (c.move_one) later.back() = RealTriplet(0, 0, later.back().value());
      ASSERT_TRUE(chol_assemble_kept(kept, later, n, &pool, threads));
      EXPECT_EQ(kept.places_found, found + (c.move_one ? 1 : 0)) << c.scale;
      const RealSparse fresh = chol_build_matrix(later, n);
      ASSERT_EQ(kept.matrix.nonZeros(), fresh.nonZeros());
      for (Eigen::Index k = 0; k < fresh.nonZeros(); ++k) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(kept.matrix.valuePtr()[k]),
                  std::bit_cast<std::uint64_t>(fresh.valuePtr()[k]))
            << c.scale << " " << k;
      }
      if (c.scale == 0.0) {
        // An off-diagonal place holds its one entry, -scale: a negative zero.
        EXPECT_TRUE(std::signbit(kept.matrix.coeff(0, 1)));
      }
    }
  }
}

// The entries of a list with the values of a pass: `prefix` entries as they are, the rest as
// terms, entry t its value times weight `t % 7` (1 + 0.1 k for weight k).
struct ProductCase {
  std::vector<SysEntry> prefix, terms;
  std::vector<int> weight_of;
  std::vector<double> weights = {1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6};
  ProductCase(const std::vector<std::tuple<int, int, double>>& list, std::size_t first) {
    for (std::size_t k = 0; k < list.size(); ++k) {
      const auto [i, j, v] = list[k];
      if (k < first) {
        prefix.push_back({i, j, v});
      } else {
        terms.push_back({i, j, v});
        weight_of.push_back(static_cast<int>((k - first) % 7));
      }
    }
  }
  // The list with every term appended as weight times coefficient.
  void add_appended() const {
    for (const SysEntry& a : prefix) sparse_chol_add(a.row, a.col, a.value);
    for (std::size_t t = 0; t < terms.size(); ++t) {
      sparse_chol_add(terms[t].row, terms[t].col,
                      weights[static_cast<std::size_t>(weight_of[t])] * terms[t].value);
    }
  }
};

std::vector<double> solve_list(int n, int& status) {
  std::vector<double> x(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = std::sin(0.1 * i);
  status = sparse_chol_solve(x, n).code;
  return x;
}

// The kept product of a pass in direct form stands for the list entries it replaces: the list
// written out and the solution are those of its terms appended one by one, bit for bit; it
// holds only for the places, and the entries before it, that it was kept for.
TEST(SymmetricDirect, AKeptProductSolvesAsItsTermsAppendedBitForBit) {
  const int m = 20, n = m * m;
  const ProductCase pc(split_grid(m, 1.0, false), 50);
  for (const FactorPath path : {FactorPath::Simplicial, FactorPath::Supernodal}) {
    state().calc.sparse->factor_path = path;
    sparse_chol_forget();
    int status = -1;
    sparse_chol_clear();
    pc.add_appended();
    const std::vector<double> appended = solve_list(n, status);
    ASSERT_EQ(status, 0);
    const std::vector<RealTriplet> appended_list = chol_entries();

    sparse_chol_clear();
    for (const SysEntry& a : pc.prefix) sparse_chol_add(a.row, a.col, a.value);
    ASSERT_TRUE(sparse_chol_keep_product(pc.terms, pc.weight_of, 7));
    const std::span<double> weights = sparse_chol_product_weights();
    ASSERT_EQ(weights.size(), 7u);
    std::copy(pc.weights.begin(), pc.weights.end(), weights.begin());
    sparse_chol_add_product();
    const long analyses = sparse_chol_analyses();
    const std::vector<double> product = solve_list(n, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(sparse_chol_analyses(), analyses);
    for (int i = 0; i < n; ++i) ASSERT_EQ(product[i], appended[i]) << i;
    const std::vector<RealTriplet>& written = chol_entries();
    ASSERT_EQ(written.size(), appended_list.size());
    for (std::size_t k = 0; k < written.size(); ++k) {
      ASSERT_EQ(written[k].row(), appended_list[k].row()) << k;
      ASSERT_EQ(written[k].col(), appended_list[k].col()) << k;
      ASSERT_EQ(written[k].value(), appended_list[k].value()) << k;
    }

    // Dropping the analysis with the product handed over solves the list it stands for.
    sparse_chol_clear();
    for (const SysEntry& a : pc.prefix) sparse_chol_add(a.row, a.col, a.value);
    ASSERT_FALSE(sparse_chol_product_weights().empty());
    sparse_chol_add_product();
    sparse_chol_forget();
    const std::vector<double> after_forget = solve_list(n, status);
    ASSERT_EQ(status, 0);
    for (int i = 0; i < n; ++i) ASSERT_EQ(after_forget[i], appended[i]) << i;

    // Terms that do not stand where the last list had its entries are refused; so is a list
    // whose entries before the product moved, and no product is handed over then.
    std::vector<SysEntry> moved = pc.terms;
    std::swap(moved[3].col, moved[4].col);
    sparse_chol_clear();
    pc.add_appended();
    solve_list(n, status);
    sparse_chol_clear();
    for (const SysEntry& a : pc.prefix) sparse_chol_add(a.row, a.col, a.value);
    EXPECT_FALSE(sparse_chol_keep_product(moved, pc.weight_of, 7));
    EXPECT_TRUE(sparse_chol_product_weights().empty());
    EXPECT_THROW(sparse_chol_add_product(), RuntimeException);
    ASSERT_TRUE(sparse_chol_keep_product(pc.terms, pc.weight_of, 7));
    sparse_chol_clear();
    for (std::size_t k = 0; k < pc.prefix.size(); ++k) {
      const SysEntry& a = pc.prefix[k];
      sparse_chol_add(a.row, k == 5 ? a.col + 1 : a.col, a.value);
    }
    EXPECT_TRUE(sparse_chol_product_weights().empty());
  }
}

// The later passes of a solution solve on the factors of an earlier one by conjugate gradients
// where a few iterations reach the tolerance: their residual below it and their solution near
// the direct one. A matrix far from the factors, and the first solve of a solution, factorise,
// as a solve without the factors would.
TEST(SymmetricDirect, LaterPassesSolveOnKeptFactorsWhereFewIterationsReachTheTolerance) {
  const int m = 40, n = m * m;
  for (const FactorPath path : {FactorPath::Simplicial, FactorPath::Supernodal}) {
    SCOPED_TRACE(path == FactorPath::Supernodal ? "supernodal" : "simplicial");
    state().calc.sparse->factor_path = path;
    sparse_chol_forget();
    const auto solve = [&](double scale, bool reuse, int& status) {
      const auto list = split_grid(m, scale, false);
      sparse_chol_clear();
      for (auto [i, j, v] : list) sparse_chol_add(i, j, v);
      std::vector<double> x(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = std::sin(0.1 * i);
      status = sparse_chol_solve(x, n, CholSolveControls{true, reuse}).code;
      return x;
    };
    int status = -1;
    solve(1.0, false, status);
    ASSERT_EQ(status, 0);
    const long factorisations = sparse_chol_factorisations(), reuses = sparse_chol_reuses();
    for (const double scale : {1.001, 1.003, 0.998}) {
      const std::vector<double> x = solve(scale, true, status);
      ASSERT_EQ(status, 0);
      // The residual of the list's matrix, and the direct solution.
      const auto list = split_grid(m, scale, false);
      std::vector<double> r(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) r[static_cast<std::size_t>(i)] = std::sin(0.1 * i);
      double bb = 0.0;
      for (double v : r) bb += v * v;
      for (auto [i, j, v] : list) {
        r[static_cast<std::size_t>(i - 1)] -= v * x[static_cast<std::size_t>(j - 1)];
        if (i != j) r[static_cast<std::size_t>(j - 1)] -= v * x[static_cast<std::size_t>(i - 1)];
      }
      double rr = 0.0;
      for (double v : r) rr += v * v;
      EXPECT_LE(std::sqrt(rr), kCholReuseTolerance * std::sqrt(bb)) << scale;
      const std::vector<double> direct = solve_entries(list, n, false, status, true);
      double top = 0.0, off = 0.0;
      for (int i = 0; i < n; ++i) {
        top = std::max(top, std::fabs(direct[i]));
        off = std::max(off, std::fabs(x[i] - direct[i]));
      }
      EXPECT_LT(off, 1e-8 * top) << scale;
    }
    EXPECT_EQ(sparse_chol_reuses() - reuses, 3);
    // Each comparison above factorised its own matrix; the factors of scale 0.998 now.
    const long before_far = sparse_chol_factorisations();
    EXPECT_EQ(before_far - factorisations, 3);
    const std::vector<double> far = solve(3.0, true, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(sparse_chol_factorisations(), before_far + 1);
    const std::vector<double> far_direct = solve_entries(split_grid(m, 3.0, false), n, false, status, true);
    for (int i = 0; i < n; ++i) ASSERT_EQ(far[i], far_direct[i]) << i;
    // A solution's first solve factorises, however near the factors are.
    const long before_first = sparse_chol_factorisations();
    solve(3.0, false, status);
    EXPECT_EQ(sparse_chol_factorisations(), before_first + 1);
  }
}

int thread_count() {
  const auto tasks = std::filesystem::directory_iterator("/proc/self/task");
  return static_cast<int>(std::distance(begin(tasks), end(tasks)));
}

TEST(SymmetricDirect, SupernodalFactorisationStartsNoThreads) {
  // A worker process per core is the parallelism; the library's own parallel regions and BLAS
  // threads stay on the calling thread.
  state().calc.sparse->factor_path = FactorPath::Supernodal;
  sparse_chol_forget();
  const int before = thread_count();
  std::vector<double> x = list_grid(120);
  int status = -1;
  status = sparse_chol_solve(x, 120 * 120).code;
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(sparse_chol_uses_supernodal());
  EXPECT_NEAR(x[12345], 1.0 + 12345 % 7, 1e-10);
  EXPECT_EQ(thread_count(), before);
}

// The own iterative solver on a small store.
struct CgCall {
  int iters = -7;
  float relres = -7;
  int status = -7;
  float rnorm0 = -7;
};

CgCall cg(OwnSystem& s, int maxit, float tol, int npd) {
  CgCall c;
  c.status = solve_sys_it(s.store, s.rhs, s.n, c.iters, maxit, c.relres, tol, c.rnorm0,
               s.next_free, npd).code;
  return c;
}

TEST(IterativeSolver, DiagonalSystemConvergesInTheFirstIteration) {
  OwnSystem s(3);
  const float d[] = {2.0f, 4.0f, 8.0f};
  for (int i = 0; i < 3; ++i) {
    s.add(i + 1, i + 1, d[i]);
    s.rhs[i] = 1.0f;
  }
  const CgCall c = cg(s, 10, 1e-6f, 3);
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.iters, 0);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(s.rhs[i], 1.0f / d[i]);
  EXPECT_NEAR(c.rnorm0, 0.5f + 0.25f + 0.125f, 1e-6f);
}

TEST(IterativeSolver, NothingToSolveGivesStatus21) {
  OwnSystem empty(0);
  const CgCall c0 = cg(empty, 10, 1e-6f, 0);
  EXPECT_EQ(c0.status, kCgNoRhs);
  EXPECT_EQ(c0.rnorm0, 0.0f);
  OwnSystem s(2);
  s.add(1, 1, 1.0f);
  s.add(2, 2, 1.0f);
  const CgCall c = cg(s, 10, 1e-6f, 2);
  EXPECT_EQ(c.status, kCgNoRhs);
  EXPECT_EQ(s.rhs[0], 0.0f);
}

TEST(IterativeSolver, NonPositiveDiagonalsAreCountedAndReplaced) {
  OwnSystem s(3);
  s.add(1, 1, 2.0f);
  s.add(2, 2, 0.0f);
  s.add(3, 3, 4.0f);
  s.rhs = {2.0f, 1.0f, 4.0f};
  const CgCall c = cg(s, 10, 1e-6f, 3);
  EXPECT_EQ(c.status, -1);
  EXPECT_FLOAT_EQ(s.rhs[0], 1.0f);
  EXPECT_FLOAT_EQ(s.rhs[1], 1.0f);  // the zero diagonal taken as 1
  EXPECT_FLOAT_EQ(s.rhs[2], 1.0f);

  OwnSystem all(2);
  all.add(1, 1, -1.0f);
  all.add(2, 2, 0.0f);
  all.rhs = {1.0f, 1.0f};
  const CgCall c2 = cg(all, 10, 1e-6f, 2);
  EXPECT_EQ(c2.status, -2);
  EXPECT_EQ(all.rhs[0], 1.0f);
}

TEST(IterativeSolver, CouplingEquationsAreScaledByTheirMagnitude) {
  // A field equation and a coupling equation with the diagonal -4: the scale factor is -0.5.
  OwnSystem s(2);
  s.add(1, 1, 4.0f);
  s.add(1, 2, 1.0f);
  s.add(2, 2, -4.0f);
  s.rhs = {5.0f, -3.0f};  // x = (1, 1)
  const CgCall c = cg(s, 20, 1e-7f, 1);
  EXPECT_EQ(c.status, 0);
  EXPECT_NEAR(s.rhs[0], 1.0f, 1e-5f);
  EXPECT_NEAR(s.rhs[1], 1.0f, 1e-5f);
}

TEST(IterativeSolver, CouplingEquationWithUnitDiagonalIsNotTakenAsZero) {
  // A coupling equation whose diagonal is exactly 1 has the scale factor 1; it must still
  // take part in the products.
  OwnSystem s(2);
  s.add(1, 1, 4.0f);
  s.add(1, 2, 1.0f);
  s.add(2, 2, 1.0f);
  s.rhs = {5.0f, 2.0f};  // x = (1, 1)
  const CgCall c = cg(s, 20, 1e-7f, 1);
  EXPECT_EQ(c.status, 0);
  EXPECT_NEAR(s.rhs[0], 1.0f, 1e-5f);
  EXPECT_NEAR(s.rhs[1], 1.0f, 1e-5f);
}

TEST(IterativeSolver, NoIterationLeavesTheZeroStart) {
  for (const auto& [maxit, tol] : {std::pair{0, 1e-6f}, std::pair{10, 1e10f}}) {
    OwnSystem s(2);
    s.add(1, 1, 2.0f);
    s.add(2, 2, 2.0f);
    s.rhs = {1.0f, 1.0f};
    const CgCall c = cg(s, maxit, tol, 2);
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.iters, 0);
    EXPECT_EQ(c.relres, 1e10f);
    EXPECT_EQ(s.rhs[0], 0.0f);
  }
}

TEST(IterativeSolver, TooLargeRightHandSideIsAFailureWithAMessage) {
  OwnSystem s(2);
  s.add(1, 1, 1.0f);
  s.add(2, 2, 1.0f);
  s.rhs = {1e11f, 1.0f};
  testing::internal::CaptureStderr();
  const CgCall c = cg(s, 10, 1e-6f, 2);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(c.status, kCgBreakdown);
  EXPECT_EQ(err, " Right-hand side too large for the iterative solver\n");
  EXPECT_EQ(s.rhs[0], 0.0f);  // never the right-hand side as a solution
  EXPECT_EQ(c.iters, 0);
  EXPECT_GT(c.rnorm0, 1e20f);
}

TEST(IterativeSolver, IterationLimitIsNoErrorAndReportsTheLimit) {
  // A 2-D five-point Laplace problem needs more than two iterations for a tight tolerance.
  const int m = 10;
  const int n = m * m;
  OwnSystem s(n);
  for (int r = 0; r < m; ++r) {
    for (int c = 0; c < m; ++c) {
      const int i = r * m + c + 1;
      s.add(i, i, 4.0f);
      if (c + 1 < m) s.add(i, i + 1, -1.0f);
      if (r + 1 < m) s.add(i, i + m, -1.0f);
      s.rhs[i - 1] = 1.0f;
    }
  }
  const CgCall c = cg(s, 2, 1e-12f, n);
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.iters, 2);
  EXPECT_GT(c.relres, 1e-12f);
}

}  // namespace
}  // namespace quelm::calc
