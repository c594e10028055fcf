// The linked store of the own iterative time step (adders, row links, slice replication,
// pruning, sum) and its conjugate-gradient solver.
#include "ts/ts_sys_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/program_state.h"
#include "ts/ts_cg_solve.h"

namespace quelm::ts {
namespace ts_sys_store_test {
namespace {

using V = TsSysValues;

// The column list of c as (row, value of S) pairs.
std::vector<std::pair<int, double>> column(const TsSysStore& st, int c) {
  std::vector<std::pair<int, double>> out;
  for (int k = st.next(c); k != 0; k = st.next(k)) out.emplace_back(st.row(k), st.s[k]);
  return out;
}
// The row list of r as (column, value of S) pairs.
std::vector<std::pair<int, double>> row(const TsSysStore& st, int r) {
  std::vector<std::pair<int, double>> out;
  for (int k = st.row_next[r]; k != 0; k = st.row_next[k]) out.emplace_back(st.col[k], st.s[k]);
  return out;
}

// The dense symmetric matrix of S over unknowns 1..n.
std::vector<std::vector<double>> dense(const TsSysStore& st, int n) {
  std::vector<std::vector<double>> m(n, std::vector<double>(n, 0.0));
  for (int c = 1; c <= n; ++c) {
    m[c - 1][c - 1] += st.s[c];
    for (int k = st.next(c); k != 0; k = st.next(k)) {
      const int r = st.row(k);
      if (r > n) continue;
      m[r - 1][c - 1] += st.s[k];
      m[c - 1][r - 1] += st.s[k];
    }
  }
  return m;
}

class TsSysStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_state(); }
};

TEST_F(TsSysStoreTest, AddersKeepOneCellPerPairAndBothLists) {
  TsSysStore st;
  ASSERT_EQ(init_sys_ts(st, 4), 0);
  EXPECT_EQ(st.next_free, 5);
  int status = 0;
  add_sys_entry_ts(st, V::s, 2, 4, 1.5, status);
  const double v = add_sys_entry_ts(st, V::s, 4, 2, 2.5, status);  // (i, j) then (j, i): one cell
  EXPECT_DOUBLE_EQ(v, 4.0);
  EXPECT_EQ(st.next_free, 6);
  add_sys_entry_ts(st, V::s, 3, 3, 7.0, status);  // the diagonal only
  EXPECT_EQ(st.next_free, 6);
  EXPECT_DOUBLE_EQ(st.s[3], 7.0);
  add_sys_entry_ts(st, V::s, 1, 4, 1.0, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(column(st, 2), (std::vector<std::pair<int, double>>{{4, 4.0}}));
  EXPECT_EQ(row(st, 4), (std::vector<std::pair<int, double>>{{2, 4.0}, {1, 1.0}}));
  // Removing (i, i) clears the value and keeps the diagonal cell; removing (i, j) unlinks it
  // from both lists, and adding it again takes a new cell at the end of both.
  del_sys_entry_ts(st, V::s, 3, 3);
  EXPECT_DOUBLE_EQ(st.s[3], 0.0);
  del_sys_entry_ts(st, V::s, 4, 2);
  EXPECT_TRUE(column(st, 2).empty());
  EXPECT_EQ(row(st, 4), (std::vector<std::pair<int, double>>{{1, 1.0}}));
  del_sys_entry_ts(st, V::s, 3, 1);  // not in the store: nothing changes
  EXPECT_EQ(row(st, 4).size(), 1u);
  add_sys_entry_ts(st, V::s, 2, 4, 0.5, status);
  EXPECT_EQ(st.next_free, 8);
  EXPECT_EQ(row(st, 4), (std::vector<std::pair<int, double>>{{1, 1.0}, {2, 0.5}}));
  // A hint that does not precede the entry is not trusted.
  del_sys_entry_ts(st, V::s, 4, 1, 3, 2);
  EXPECT_EQ(row(st, 4), (std::vector<std::pair<int, double>>{{2, 0.5}}));
}

// An entry in a row beyond the system (the discard row n + 1 or a row the pruning removes) is
// in its column's list only: removing it unlinks it there and touches no row list, also when the
// row lies beyond every position the store holds.
TEST_F(TsSysStoreTest, RemovingAnEntryOfARowBeyondTheSystemTouchesNoRowList) {
  TsSysStore st;
  ASSERT_EQ(init_sys_ts(st, 3), 0);
  int status = 0;
  add_sys_entry_ts(st, V::s, 3, 1, 1.0, status);
  for (const int r : {4, 40}) {
    SCOPED_TRACE(r);
    add_sys_entry_ts(st, V::s, 1, r, 2.0, status);
    const std::vector<int> rows_before = st.row_next;
    del_sys_entry_ts(st, V::s, r, 1);
    EXPECT_EQ(column(st, 1), (std::vector<std::pair<int, double>>{{3, 1.0}}));
    EXPECT_EQ(st.row_next, rows_before);
  }
  EXPECT_EQ(status, 0);
}

TEST_F(TsSysStoreTest, FullStoreRaisesTheStatusAndNeverWritesPastTheCapacity) {
  TsSysStore st;
  st.structure.capacity = 6;  // a small store: diagonals 1..3, three entries
  ASSERT_EQ(init_sys_ts(st, 3), 0);
  int status = 0;
  add_sys_entry_ts(st, V::s, 1, 2, 1.0, status);
  EXPECT_EQ(status, 0);
  add_sys_entry_ts(st, V::s, 1, 3, 1.0, status);  // next free reaches the capacity
  EXPECT_EQ(status, kTsSysFull);
  status = 0;
  add_sys_entry_ts(st, V::s, 2, 3, 1.0, status);  // position 6, the last one
  EXPECT_EQ(st.next_free, 7);
  status = 0;
  status = add_sys_entry_col(st, V::c, 3, 1, 1.0).code;  // an existing cell still takes values
  EXPECT_EQ(status, 0);
  EXPECT_DOUBLE_EQ(add_sys_entry_ts(st, V::s, 4, 1, 1.0, status), 0.0);  // unknown 4: refused
  EXPECT_EQ(status, kTsSysFull);
  EXPECT_EQ(st.next_free, 7);
  EXPECT_LE(static_cast<int>(st.structure.values.size()), 7);
  EXPECT_EQ(init_sys_ts(st, kTsSysUnknowns + 1), 306);
}

TEST_F(TsSysStoreTest, RowLinksFollowTheColumnsAndLeaveTheDiscardRowOut) {
  TsSysStore st;
  ASSERT_EQ(init_sys_ts(st, 3), 0);
  int status = 0;
  status = add_sys_entry_col(st, V::s, 3, 2, 1.0).code;
  status = add_sys_entry_col(st, V::s, 3, 1, 2.0).code;
  status = add_sys_entry_col(st, V::s, 1, 4, 9.0).code;  // the discard row n + 1
  ts_sys_row_links(st);
  EXPECT_EQ(row(st, 3), (std::vector<std::pair<int, double>>{{1, 2.0}, {2, 1.0}}));
  EXPECT_EQ(st.col[st.next_free - 1], 1);
  // Pruning leaves the diagonal alone in a column whose only entry was in the discard row.
  ts_sys_prune(st);
  EXPECT_EQ(column(st, 1), (std::vector<std::pair<int, double>>{{3, 2.0}}));
  TsSysStore alone;
  ASSERT_EQ(init_sys_ts(alone, 3), 0);
  status = add_sys_entry_col(alone, V::s, 2, 2, 5.0).code;
  status = add_sys_entry_col(alone, V::s, 2, 4, 1.0).code;
  add_sys_entry_ts(alone, V::s, 4, 4, 1.0, status);  // the discard diagonal is not stored
  alone.rhs[3] += 1.0;                                // its right-hand side is a cell of its own
  ts_sys_prune(alone);
  EXPECT_TRUE(column(alone, 2).empty());
  EXPECT_DOUBLE_EQ(alone.s[2], 5.0);
  EXPECT_EQ(alone.row(4), 4);
  EXPECT_DOUBLE_EQ(alone.s[4], 1.0);  // position 4 is the (4, 2) entry, unchanged
}

// Node matrix of a three-node chain: 2 -1 0 / -1 2 -1 / 0 -1 2, assembled into A, and C on
// the diagonal of node 2.
void chain_system(TsSysStore& st, int n) {
  ASSERT_EQ(init_sys_ts(st, n), 0);
  int status = 0;
  for (int i = 1; i <= 3; ++i) status = add_sys_entry_col(st, V::a, i, i, 2.0).code;
  status = add_sys_entry_col(st, V::a, 1, 2, -1.0).code;
  status = add_sys_entry_col(st, V::a, 2, 3, -1.0).code;
  status = add_sys_entry_col(st, V::c, 2, 2, 0.5).code;
  status = add_sys_entry_col(st, V::c, 3, 1, 0.25).code;  // a conductance cell of its own
  ASSERT_EQ(status, 0);
}

TEST_F(TsSysStoreTest, SumAddsAAndCOverTheNodeColumns) {
  TsSysStore st;
  chain_system(st, 3);
  ts_sys_sum(st, 3);
  const auto m = dense(st, 3);
  EXPECT_EQ(m, (std::vector<std::vector<double>>{
                   {2.0, -1.0, 0.25}, {-1.0, 2.5, -1.0}, {0.25, -1.0, 2.0}}));
}

TEST_F(TsSysStoreTest, ReplicationTable) {
  struct Case {
    int slices;
    int n_unknown;  // N = 3
  };
  for (const Case c : {Case{1, 3}, Case{2, 3}, Case{3, 4}}) {
    SCOPED_TRACE(c.slices * 10 + c.n_unknown);
    TsSysStore st;
    const int n = c.n_unknown + (c.slices - 1) * 3;
    ASSERT_EQ(init_sys_ts(st, n), 0);
    const int first = st.next_free;
    int status = 0;
    for (int i = 1; i <= 3; ++i) status = add_sys_entry_col(st, V::s, i, i, 2.0).code;
    status = add_sys_entry_col(st, V::s, 1, 2, -1.0).code;
    status = add_sys_entry_col(st, V::s, 2, 3, -1.0).code;
    if (c.n_unknown == 4) {  // a winding unknown coupled to node 2, with resistance and source
      status = add_sys_entry_col(st, V::s, 2, 4, 0.5).code;
      status = add_sys_entry_col(st, V::s, 4, 4, -3.0).code;
      st.rhs[3] = 1.0;
    }
    ts_sys_row_links(st);
    const auto before = dense(st, 3);
    const int elem_entries = st.next_free - first;
    status = ts_sys_replicate(st, first, c.slices, 3, c.n_unknown).code;
    ASSERT_EQ(status, 0);
    const auto m = dense(st, n);
    if (c.slices == 1) {
      EXPECT_EQ(st.next_free, first + elem_entries);
      EXPECT_EQ(dense(st, 3), before);
      continue;
    }
    // Every further slice holds the node block of slice 1; U = N copies only that block.
    for (int s = 2; s <= c.slices; ++s) {
      const int off = c.n_unknown + (s - 2) * 3;
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) EXPECT_EQ(m[off + i][off + j], before[i][j]);
      }
      if (c.n_unknown == 4) {
        EXPECT_DOUBLE_EQ(m[3][off + 1], 0.5);  // the winding sees every slice
      }

    }
    if (c.n_unknown == 3) {
      EXPECT_EQ(st.next_free, first + c.slices * elem_entries);
    } else {
      // The winding row sums the slices: its own terms are scaled by their count.
      EXPECT_DOUBLE_EQ(m[3][1], 0.5);
      EXPECT_DOUBLE_EQ(m[3][3], -3.0 * c.slices);
      EXPECT_DOUBLE_EQ(st.rhs[3], 1.0 * c.slices);
    }
  }
}

TEST_F(TsSysStoreTest, ReplicationThatWouldNotFitWritesNothing) {
  TsSysStore st;
  st.structure.capacity = 12;
  ASSERT_EQ(init_sys_ts(st, 6), 0);
  int status = 0;
  const int first = st.next_free;
  status = add_sys_entry_col(st, V::s, 1, 2, -1.0).code;
  status = add_sys_entry_col(st, V::s, 2, 3, -1.0).code;
  status = add_sys_entry_col(st, V::s, 1, 3, -1.0).code;
  ts_sys_row_links(st);
  status =
      ts_sys_replicate(st, first, 3, 2, 2).code;  // needs positions up to 10 + 2 * 3 - 1 = 15 > 12
  EXPECT_EQ(status, kTsSysFull);
  EXPECT_EQ(st.next_free, 10);
}

TEST_F(TsSysStoreTest, SumOfVectors) {
  std::vector<double> a{1, 2, 3}, b{10, 20, 30}, out{0, 0, 0};
  sum_vec_ts(a, b, out, 2);
  EXPECT_EQ(out, (std::vector<double>{11, 22, 0}));
  sum_vec_ts(a, b, out, 0);
  EXPECT_EQ(out, (std::vector<double>{11, 22, 0}));
}

// 1-D Laplace chain of n unknowns with a shift, SPD.
void laplace(TsSysStore& st, int n, double diag) {
  ASSERT_EQ(init_sys_ts(st, n), 0);
  int status = 0;
  for (int i = 1; i <= n; ++i) add_sys_entry_ts(st, V::s, i, i, diag, status);
  for (int i = 1; i < n; ++i) add_sys_entry_ts(st, V::s, i, i + 1, -1.0, status);
}

TEST_F(TsSysStoreTest, CgSolvesAndReportsItsCounters) {
  TsSysStore st;
  laplace(st, 20, 2.5);
  std::vector<double> b(20), x(20, 0.0);
  for (int i = 0; i < 20; ++i) b[i] = std::sin(0.3 * i) + 1.0;
  TsCgReport rep;
  ASSERT_EQ(ts_cg_solve(st, V::s, x, b, 20, 80, 1e-10f, true, rep), 0);
  EXPECT_GT(rep.iterations, 0);
  EXPECT_LE(rep.res, 1e-10f);
  EXPECT_FLOAT_EQ(rep.res0, 1.0f);  // a cold start: the whole scaled right-hand side
  EXPECT_FLOAT_EQ(rep.u0, static_cast<float>([&] {
    double u = 0.0;
    for (double v : b) u += v * v / 2.5;
    return u;
  }()));
  for (int i = 0; i < 20; ++i) {
    double r = 2.5 * x[i] - b[i];
    if (i > 0) r -= x[i - 1];
    if (i < 19) r -= x[i + 1];
    EXPECT_NEAR(r, 0.0, 1e-8);
  }
  // A converged warm start makes no iteration and keeps x.
  const std::vector<double> solved = x;
  ASSERT_EQ(ts_cg_solve(st, V::s, x, b, 20, 80, 1e-7f, false, rep), 0);
  EXPECT_EQ(rep.iterations, 0);
  for (int i = 0; i < 20; ++i) EXPECT_NEAR(x[i], solved[i], 1e-12);
  // iter_max 1: exactly one iteration.
  std::fill(x.begin(), x.end(), 0.0);
  ASSERT_EQ(ts_cg_solve(st, V::s, x, b, 20, 1, 1e-12f, true, rep), 0);
  EXPECT_EQ(rep.iterations, 1);
  EXPECT_GT(rep.res, 1e-12f);
  // b = 0: x = 0 and the counters stay.
  rep = TsCgReport{7, 0.5f, 0.25f, 0.125f};
  std::vector<double> zero(20, 0.0);
  ASSERT_EQ(ts_cg_solve(st, V::s, x, zero, 20, 80, 1e-7f, false, rep), 0);
  EXPECT_EQ(x, zero);
  EXPECT_EQ(rep.iterations, 7);
  EXPECT_EQ(rep.res, 0.5f);
  EXPECT_EQ(rep.u0, 0.125f);
}

TEST_F(TsSysStoreTest, CgKeepsTheSignOfANegativeDiagonalAndReportsABreakdown) {
  TsSysStore st;
  ASSERT_EQ(init_sys_ts(st, 2), 0);
  int status = 0;
  add_sys_entry_ts(st, V::s, 1, 1, -4.0, status);  // a negative definite system
  add_sys_entry_ts(st, V::s, 2, 2, -9.0, status);
  std::vector<double> b{2.0, 3.0}, x{0.0, 0.0};
  TsCgReport rep;
  ASSERT_EQ(ts_cg_solve(st, V::s, x, b, 2, 10, 1e-9f, true, rep), 0);
  EXPECT_NEAR(x[0], -0.5, 1e-12);
  EXPECT_NEAR(x[1], -1.0 / 3.0, 1e-12);
  // An indefinite scaled system whose first direction has p^T S p = 0.
  ASSERT_EQ(init_sys_ts(st, 2), 0);
  add_sys_entry_ts(st, V::s, 1, 1, 1.0, status);
  add_sys_entry_ts(st, V::s, 2, 2, -1.0, status);
  b = {1.0, 1.0};
  x = {5.0, 5.0};
  rep = TsCgReport{};
  EXPECT_EQ(ts_cg_solve(st, V::s, x, b, 2, 10, 1e-9f, true, rep), kTsCgBreakdown);
  EXPECT_EQ(x, (std::vector<double>{5.0, 5.0}));
  EXPECT_EQ(rep.iterations, 0);
}

}  // namespace
}  // namespace ts_sys_store_test
}  // namespace quelm::ts
