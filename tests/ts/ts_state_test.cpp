// The transient state: the capacity rule of the step arrays, their allocation in fresh and
// keep mode (columns and winding rows kept, a refused allocation), and the state histories of
// accepted and restored steps.
#include "ts/ts_state.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "model/db/model_db.h"
#include "ts_wdg_model.h"

namespace quelm::ts {
namespace ts_state_test {
namespace {

// The messages of the runs are texts of 60 characters padded to the caller's field; a longer
// one (naming a node or a winding at its end) keeps its end as far as the field holds it.
TEST(TsMessages, ALongTextKeepsItsEndInALongField) {
  const std::string long_text =
      "Sliding interface at r = 44.550 mm: copies not equally spaced at node 12345";
  struct Case {
    std::string text;
    int field;
    std::string expected;
  };
  const Case cases[] = {
      {"short", 80, "short" + std::string(75, ' ')},
      {"short", 3, "sho"},
      {long_text, 200, long_text + std::string(200 - long_text.size(), ' ')},
      {long_text, 40, long_text.substr(0, 40)},
  };
  for (const Case& c : cases) EXPECT_EQ(ts_message(c.text, c.field), c.expected) << c.field;
}

TEST(TsCapacity, FollowsTheBlockRule) {
  struct Case {
    int capacity, step, n_new, expected;
  };
  const Case cases[] = {
      {0, 1, 500, 1024},      // a first run
      {1024, 500, 400, 1024},  // total 900: unchanged, no allocation
      {1024, 900, 300, 2048},  // a continued short run: one block more
      {1024, 1, 5000, 5003},   // a long run: exactly total + 2
      {5003, 0, 1023, 1024},   // a new short run after a long one
  };
  for (const Case& c : cases)
    EXPECT_EQ(ts_new_capacity(c.step, c.capacity, c.n_new), c.expected)
        << c.capacity << " " << c.step << " " << c.n_new;
}

// A run of more steps than the integers hold needs more columns than any array holds: its
// step count and its capacity stay at the largest integer, which the allocation refuses,
// instead of wrapping to a small or negative capacity that the run would take for room.
TEST(TsCapacity, StepCountsBeyondTheIntegersStayAtTheLargest) {
  constexpr int kLargest = std::numeric_limits<int>::max();
  struct CountCase {
    float duration, dt_min;
    int expected;
  };
  const CountCase counts[] = {
      {0.02f, 0.005f, 4},            // duration over the smallest step, truncated
      {0.0095f, 0.001f, 9},
      {1.0e6f, 1.0e-7f, kLargest},   // 1e13 steps
      {-1.0e6f, 1.0e-7f, -kLargest - 1},
      {std::numeric_limits<float>::quiet_NaN(), 1.0e-3f, 0},
  };
  for (const CountCase& c : counts)
    EXPECT_EQ(ts_run_step_count(c.duration, c.dt_min), c.expected) << c.duration << " " << c.dt_min;
  struct Case {
    int capacity, step, n_new, expected;
  };
  const Case cases[] = {
      {1024, 200, kLargest - 100, kLargest},  // total + 2 beyond the integers
      {1024, 0, kLargest, kLargest},
      {kLargest - 10, kLargest - 2000, 500, kLargest},  // one block more beyond them
  };
  for (const Case& c : cases)
    EXPECT_EQ(ts_new_capacity(c.step, c.capacity, c.n_new), c.expected)
        << c.capacity << " " << c.step << " " << c.n_new;
}

void fill_columns(int columns, float base) {
  TsState& s = ts_state();
  for (int j = 0; j < columns; ++j) {
    s.t_hist[static_cast<std::size_t>(j)] = base + static_cast<float>(j);
    for (int k = 0; k < s.hist_rows; ++k)
      s.cur_hist[static_cast<std::size_t>(j * s.hist_rows + k)] = base + 1000.0f * (k + 1) + j;
  }
}

TEST(TsStepArrays, KeepModeKeepsTheFilledColumnsAndZeroesTheRest) {
  test::add_wire(1);
  test::add_wire(1, 0.1f);
  TsState& s = ts_state();
  std::string msg;
  int status = -1;
  s.capacity = 1024;
  status = alloc_arrays_ts(0, s.capacity, msg, 60).code;
  ASSERT_EQ(status, 0);
  ASSERT_EQ(s.hist_rows, 2);
  fill_columns(1024, 1.0f);
  s.step = 900;
  s.capacity = ts_new_capacity(s.step, s.capacity, 300);
  status = alloc_arrays_ts(1, s.capacity, msg, 60).code;
  ASSERT_EQ(status, 0);
  ASSERT_EQ(s.t_hist.size(), 2048u);
  EXPECT_EQ(s.t_hist[899], 900.0f);
  EXPECT_EQ(s.t_hist[900], 0.0f);
  EXPECT_EQ(s.cur_hist[899 * 2 + 1], 1.0f + 2000.0f + 899.0f);
  EXPECT_EQ(s.cur_hist[900 * 2 + 1], 0.0f);
  EXPECT_EQ(msg, std::string("Allocation error") + std::string(44, ' '));
}

TEST(TsStepArrays, ANewRunStartsFromZeroedArrays) {
  TsState& s = ts_state();
  std::string msg;
  int status = -1;
  s.capacity = 5003;
  status = alloc_arrays_ts(0, s.capacity, msg, 60).code;
  fill_columns(10, 3.0f);
  s.step = 0;
  s.capacity = ts_new_capacity(0, s.capacity, 700);
  ASSERT_EQ(s.capacity, 1024);
  status = alloc_arrays_ts(0, s.capacity, msg, 60).code;
  ASSERT_EQ(status, 0);
  ASSERT_EQ(s.t_hist.size(), 1024u);
  EXPECT_EQ(s.t_hist[0], 0.0f);
  EXPECT_EQ(s.t_hist[9], 0.0f);
}

TEST(TsStepArrays, RowsOfNewWindingsReadZeroInKeepMode) {
  test::add_wire(1);
  TsState& s = ts_state();
  std::string msg;
  s.capacity = 1024;
  ASSERT_EQ(alloc_arrays_ts(0, s.capacity, msg, 0).code, 0) << msg;
  fill_columns(5, 1.0f);
  s.step = 5;
  test::add_wire(1, 0.1f);
  // A winding key beyond the rows enlarges the arrays in keep mode.
  ASSERT_EQ(ts_step_room(6, msg), 0);
  ASSERT_EQ(s.hist_rows, 2);
  EXPECT_EQ(s.cur_hist[4 * 2 + 0], 1.0f + 1000.0f + 4.0f);
  EXPECT_EQ(s.cur_hist[4 * 2 + 1], 0.0f);
  // A step beyond the capacity as well.
  ASSERT_EQ(ts_step_room(1025, msg), 0);
  EXPECT_EQ(s.capacity, 2048);
  EXPECT_EQ(s.t_hist[4], 5.0f);
}

TEST(TsStepArrays, AnAllocationBeyondTheLimitIsRefused) {
  TsState& s = ts_state();
  std::string msg;
  int status = -1;
  s.capacity = 1024;
  status = alloc_arrays_ts(0, s.capacity, msg, 60).code;
  fill_columns(3, 7.0f);
  s.step = 3;
  s.capacity = static_cast<int>(kTsMaxArrayValues) + 10;
  status = alloc_arrays_ts(1, s.capacity, msg, 20).code;
  EXPECT_EQ(status, kTsAllocError);
  EXPECT_EQ(msg, std::string("Allocation error    "));
  // Keep mode: the refused array keeps its old contents.
  ASSERT_EQ(s.t_hist.size(), 1024u);
  EXPECT_EQ(s.t_hist[2], 9.0f);
}

TEST(TsHistory, AcceptAndRestoreMoveTheGenerations) {
  const int wb = test::add_wire(1, 0.0f, 5.0f);
  TsState& s = ts_state();
  s.n_eq = 2;
  size_vectors_ts();
  std::vector<int> rec{wb};
  float& current = model::db().wb_table.cur_re[static_cast<std::size_t>(wb)];
  auto step = [&](double v) {
    s.x = {v, v + 1};
    s.xdot = {10 * v, 0};
    s.aux = {0, -v};
    current = static_cast<float>(v);
    accept_step_ts(1, rec);
  };
  step(1.0);
  step(2.0);
  s.x = {9, 9};
  current = 9.0f;
  struct Case {
    int what;
    double x0;
    float current;
  };
  // 0 and 1 go back to the last step (1 also restores the current), 2 one step further.
  const Case cases[] = {{0, 2.0, 9.0f}, {1, 2.0, 2.0f}, {2, 1.0, 1.0f}, {7, 1.0, 1.0f}};
  for (const Case& c : cases) {
    s.x = {9, 9};
    if (c.what == 7) s.x = {1, 2};
    current = 9.0f;
    if (c.what == 7) current = 1.0f;
    restore_step_ts(c.what, 1, rec);
    EXPECT_EQ(s.x[0], c.x0) << c.what;
    EXPECT_EQ(s.xdot[0], 10 * c.x0) << c.what;
    EXPECT_EQ(s.aux[1], -c.x0) << c.what;
    EXPECT_EQ(current, c.current) << c.what;
  }
  EXPECT_EQ(s.x_prev1[0], 1.0);
  EXPECT_EQ(s.wcur_prev1[static_cast<std::size_t>(wb)], 1.0f);
}

TEST(TsHistory, VectorsFollowTheSystemSize) {
  TsState& s = ts_state();
  s.n_eq = 123;
  size_vectors_ts();
  EXPECT_EQ(s.x.size(), 123u);
  EXPECT_EQ(s.aux_prev2.size(), 123u);
}

}  // namespace
}  // namespace ts_state_test
}  // namespace quelm::ts
