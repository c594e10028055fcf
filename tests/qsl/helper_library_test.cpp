/*
 * Checks the helper functions behind the script commands: paths and indexed file names, numerics,
 * keyword parsing, batch answers and the integer list. Most cases call a function directly and
 * compare with a result that can be worked out by hand. Fatal errors arrive as a ProgramExit
 * exception, so a test can go on and inspect what was left behind. Print switch, output flags,
 * batch file and log are shared program state, which a test has to set before the call that
 * depends on them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "base/errors.h"
#include "base/program_state.h"
#include "qsl/backends/ilist.h"
#include "qsl/backends/numeric_helpers.h"
#include "qsl/runtime/qsl_math_lib.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"
#include "support/test_support.h"

namespace quelm::qsl {
namespace {

TEST(SplitPath, DirectoryAndName) {
  struct Case {
    const char* path;
    const char* dir;
    const char* name;
    int result;
  };
  // The result is -1 when a directory was split off and 0 otherwise. A slash in first place does
  // not split: "/c.dem" stays whole as the name. "a/" does split and leaves an empty name.
  const Case cases[] = {{"a/b/c.dem", "a/b", "c.dem", -1}, {"c.dem", "", "c.dem", 0},
                        {"/c.dem", "", "/c.dem", 0},       {"a/", "a", "", -1},
                        {"", "", "", 0}};
  for (const Case& c : cases) {
    std::string dir, name;
    EXPECT_EQ(split_path(c.path, dir, name), c.result) << c.path;
    EXPECT_EQ(dir, c.dir) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
  }
}

// The highest index is found by number, not by text, so 10 beats 2. "motor_x", "motor" without an
// index and the .txt file do not count.
TEST(IndexedFileNames, NextIndexBesideTheModel) {
  quelm::test::ScratchDir dir;
  for (const char* f : {"motor_2.dem", "motor_10.dem", "motor_x.dem", "motor.dem", "motor_3.txt"})
    quelm::test::write_file(dir.file(f), "");
  std::string best, again;
  EXPECT_EQ(GetLastIdx(dir.path().string(), "motor", "dem", best, again), 10);
  EXPECT_EQ(best, "motor_10.dem");
  EXPECT_EQ(again, best);
  std::string result;
  std::string model = (dir.path() / "motor").string();
  // With "..." as the name, the next free index is used: 10 is the highest there, so the result is
  // 11. The directory comes from the model path because the first argument is empty.
  EXPECT_EQ(indexed_file_name("", model, "dem", "", "dem", 1, "...", result), 11);
  EXPECT_EQ(result, (dir.path() / "motor_11.dem").string());
  // The suffix "_dem" stands between model name and index. No such .PS file exists yet, so
  // numbering begins at 1.
  EXPECT_EQ(indexed_file_name("", model, "PS", "_dem", "PS", 1, "...", result), 1);
  EXPECT_EQ(result, (dir.path() / "motor_dem_1.PS").string());
  // A given name is taken as it is, without an index, and gets only directory and extension.
  EXPECT_EQ(indexed_file_name("out", "motor", "dem", "", "dem", 1, "plain", result), 1);
  EXPECT_EQ(result, "out/plain.dem");
  // Neither argument names a directory now, so the search depends on the current one, and the
  // result carries no path.
  dir.enter();
  EXPECT_EQ(indexed_file_name("", "motor", "dem", "", "dem", 1, "...", result), 11);
  EXPECT_EQ(result, "motor_11.dem");
}

TEST(IndexedFileNames, MissingDirectoryIsFatal) {
  reset_state();
  // Keeps the fatal message from waiting for an answer at a prompt.
  qsl_state().print_switch = 0;
  std::string best, again;
  EXPECT_THROW(GetLastIdx("/nonexistent-quelm-dir", "m", "dem", best, again), ProgramExit);
}

TEST(Numerics, IntegrationDifferentiationParabola) {
  auto f = [](double x) { return x; };
  // The last argument selects the rule; 1 and 2 are both exact for a straight line, and 3 is
  // fatal.
  EXPECT_DOUBLE_EQ(num_int_f(f, 0, 1, 0.25, 1), 0.5);
  EXPECT_DOUBLE_EQ(num_int_f(f, 0, 1, 0.25, 2), 0.5);
  testing::internal::CaptureStdout();
  EXPECT_THROW(num_int_f(f, 0, 1, 0.25, 3), ProgramExit);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("\nERROR: SR num_int_f() in file "),
            std::string::npos);
  // The central difference is exact for a parabola: (3.1^2 - 2.9^2) / 0.2 = 6. A one-sided step
  // would give 6.1.
  EXPECT_NEAR(num_diff_f([](double x) { return x * x; }, 3, 0.1, 1), 6.0, 1e-12);
  // Three abscissas, then three ordinates: the parabola through (0,5), (1,2) and (3,2) is
  // symmetric about x = 2.
  EXPECT_DOUBLE_EQ(num_vertex_quad(0, 1, 3, 5, 2, 2), 2.0);
  // Here the points come in pairs, (0,0), (1,1), (2,4), followed by the place: y = x^2 has the
  // slope 6 at x = 3.
  EXPECT_DOUBLE_EQ(dydx_quad(0, 0, 1, 1, 2, 4, 3), 6.0);
  testing::internal::CaptureStdout();
  // Two points share x = 1, so no parabola is determined.
  EXPECT_THROW(dydx_quad(1, 0, 1, 1, 2, 4, 3), ProgramExit);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "dydx_quad: Determinante ist Null\n");
  // Both results equal atan2(-first, second) brought into 0 to 360 degrees: 315 instead of -45.
  EXPECT_DOUBLE_EQ(num_phase_deg(1, -1), 225.0);
  EXPECT_DOUBLE_EQ(num_phase_deg(1, 1), 315.0);
  EXPECT_EQ(num_sign_sin(200, 1), -1);
  EXPECT_DOUBLE_EQ(num_rms(3, 4), std::sqrt(12.5));
}

TEST(Numerics, FourierOfASampledCosineAndSine) {
  // 2 cos(3 theta) + sin(theta) + 0.5 sampled over one period at 5 degrees (73 samples).
  std::vector<double> v;
  // Both ends of the period are sampled, so the first and last values describe the same angle and
  // must not both count in full.
  for (int j = 0; j <= 72; ++j) {
    double t = j * 5.0 * std::numbers::pi / 180.0;
    v.push_back(2 * std::cos(3 * t) + std::sin(t) + 0.5);
  }
  std::vector<double> c(10), s(10);
  num_fourier(v, 5.0, c, s);
  // Order 0 is the plain mean, 0.5, without the factor 2 of the other orders.
  EXPECT_NEAR(c[0], 0.5, 1e-12);
  EXPECT_NEAR(c[3], 2.0, 1e-12);
  EXPECT_NEAR(s[1], 1.0, 1e-12);
  EXPECT_NEAR(c[1], 0.0, 1e-12);
  double cq = 0, sq = 0;
  num_fourier_order(v, 5.0, cq, sq, 3);
  EXPECT_NEAR(cq, 2.0, 1e-12);
}

TEST(Numerics, TableInterpolationAndLimits) {
  std::vector<double> x = {0, 1, 2}, y = {0, 10, 30};
  // Halfway between 10 and 30. The limits of the result come before those of the abscissa in the
  // argument list.
  EXPECT_DOUBLE_EQ(intextpol2D(y, x, -100, 100, -5, 5, 1, 1.5), 20.0);
  EXPECT_DOUBLE_EQ(intextpol2D(y, x, -100, 100, -5, 5, 1, 3.0), 50.0);    // extrapolated
  EXPECT_DOUBLE_EQ(intextpol2D(y, x, -100, 100, -5, 2.5, 1, 3.0), 40.0);  // limited abscissa
  EXPECT_DOUBLE_EQ(intextpol2D(y, x, 0, 35, -5, 5, 1, 3.0), 35.0);       // limited result
  testing::internal::CaptureStderr();
  // Limits in the wrong order (1 above 0) give a message and the result 0, but do not end the run.
  EXPECT_DOUBLE_EQ(intextpol2D(y, x, 1, 0, -5, 5, 1, 1.0), 0.0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Fehler: intextpol2D\n");
  std::vector<double> points = {0.5, 2.0}, values(2);
  EXPECT_EQ(num_interp_table(x, y, points, values), 0);
  EXPECT_DOUBLE_EQ(values[0], 5.0);
  EXPECT_DOUBLE_EQ(values[1], 30.0);
  // Unlike intextpol2D, the table version does not extrapolate: beyond the last abscissa, 2, it
  // returns -1.
  points = {2.5};
  EXPECT_EQ(num_interp_table(x, y, points, values), -1);
  std::vector<double> lin;
  // Five points make four steps of 0.25, both ends included.
  num_linspace(1, 2, 5, lin);
  EXPECT_DOUBLE_EQ(lin[1], 1.25);
  EXPECT_DOUBLE_EQ(lin[4], 2.0);
}

TEST(Identifiers, LidentAndDigits) {
  // The answer has three states: -1 for the keyword alone (a comment does not count), 1 when more
  // text follows and 0 for no match. "meshing" shows that the keyword must end where the word
  // ends.
  EXPECT_EQ(lident("  mesh   # comment", "mesh"), -1);
  EXPECT_EQ(lident("mesh 12", "mesh"), 1);
  EXPECT_EQ(lident("meshing", "mesh"), 0);
  EXPECT_EQ(lident("  ", "mesh"), 0);
  EXPECT_EQ(is_digits("0123"), -1);
  EXPECT_EQ(is_digits("12a"), 0);
  EXPECT_EQ(is_digits(""), 0);
}

TEST(BatchAnswers, ReadFromTheBatchFileOnlyWithItsBit) {
  reset_state();
  quelm::test::ScratchDir dir;
  quelm::test::write_file(dir.file("answers"), "42\n2.5\ntext line\n");
  int i = -1;
  batch_read_int(i);
  EXPECT_EQ(i, -1);  // neither bit: nothing read
  qsl_state().output_flags = kOutBatch;
  qsl_state().batch_file = std::fopen(dir.file("answers").c_str(), "r");
  double d = 0;
  std::string t;
  // The answers are taken in file order, one line per call, so the calls must match the types of
  // the lines.
  batch_read_int(i);
  batch_read_double(d);
  batch_read_text(t);
  EXPECT_EQ(i, 42);
  EXPECT_EQ(d, 2.5);
  EXPECT_EQ(t, "text line");
  reset_state();
}

TEST(NumericHelpers, RoundingAndNumberTheory) {
  // Halves go up, not away from zero: -2.5 becomes -2. nearest_multiple does the same, -0.75 / 0.5
  // = -1.5 becoming -1 and so -0.5.
  EXPECT_EQ(nearest_int(2.5), 3);
  EXPECT_EQ(nearest_int(-2.5), -2);
  EXPECT_DOUBLE_EQ(nearest_multiple(0.24, 0.5), 0.0);
  EXPECT_DOUBLE_EQ(nearest_multiple(0.25, 0.5), 0.5);
  EXPECT_DOUBLE_EQ(nearest_multiple(-0.75, 0.5), -0.5);
  // The step is the leading power of ten times 0.01: 1000 * 0.01 = 10 gives 1230. Here halves go
  // away from zero, so -1255 becomes -1260.
  EXPECT_DOUBLE_EQ(round_sig(1234.5, 0.01f), 1230.0);
  EXPECT_DOUBLE_EQ(round_sig(-1255, 0.01f), -1260.0);
  EXPECT_NEAR(round_sig(0.012345, 0.01f), 0.0123, 1e-15);
  EXPECT_DOUBLE_EQ(round_sig(0, 0.01f), 0.0);
  EXPECT_EQ(lcm_i(4, 6), 12);
  EXPECT_EQ(gcd_i(4, 6), 2);
  EXPECT_EQ(lcm_i(5, 5), 5);
  EXPECT_EQ(is_even(-3), 0);
  EXPECT_EQ(is_even(0), 1);
  EXPECT_EQ(is_int(2.0000001), 1);
  EXPECT_EQ(is_int(2.1), 0);
  EXPECT_EQ(idx2_sym(0, -2, 1, 3), 0);
  // The last element of a 2 x 3 x 4 array, counted from 0: 1 * 12 + 2 * 4 + 3 = 23.
  EXPECT_EQ(idx3(1, 2, 3, 2, 3, 4), 23);
}

TEST(NumericHelpers, ClampSetsItsFlagAndPeriodStatistics) {
  reset_state();
  double v = 5;
  clamp_d(v, 0, 10);
  EXPECT_EQ(state().qsl.numeric->clamp_flag, 0);
  // The value is changed in place, and the flag records that a limit took effect.
  clamp_d(v, 6, 10);
  EXPECT_EQ(v, 6);
  EXPECT_EQ(state().qsl.numeric->clamp_flag, 1);
  std::vector<double> s;
  for (int i = 0; i <= 360; ++i) s.push_back(3 * std::sin(i * std::numbers::pi / 180));
  EXPECT_NEAR(rms_per(s, 1), 3 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(mean_per(s, 1), 0.0, 1e-12);
  EXPECT_EQ(rms_per(s, 2), 0.0);
  // Three samples span two intervals of 0.5, so the integral is 1.
  EXPECT_DOUBLE_EQ(integral_per(std::vector<double>{1, 1, 1}, 0.5, 1), 1.0);
  EXPECT_EQ(max_abs_arr(std::vector<double>{1, -4, 3}), 4.0);
  // Entries 1 and 3 are equally near to 1.2; the first one wins.
  EXPECT_EQ(nearest_index(std::vector<double>{0, 1, 2, 1}, 1.2), 1);
  auto f = [](double x) { return x * x; };
  double r = 0;
  // The stages run in order from 1, each refining the sum before it. At stage 12 there are 2048
  // intervals, and the error 1 / (6 * 2048^2) is about 4e-8.
  for (int n = 1; n <= 12; ++n) r = trapzd(f, 0, 1, n);
  EXPECT_NEAR(r, 1.0 / 3.0, 1e-6);
}

class IntegerListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qsl_state().print_switch = 0;  // fatal messages end the run without a prompt
    create_ilist(list, 5);
  }
  void fill(std::initializer_list<int> values) {
    // Position 0 means append; the list takes five values before il_add becomes fatal.
    for (int v : values) il_add(list, 0, v);
  }
  ilist list;
  int pos = 0, status = -1;
};

TEST_F(IntegerListTest, NextAtTheEndLeavesCursorAndPosition) {
  fill({4, 5});
  il_setelpnt(list, kIlModeLast, pos, status);
  // A marker value, to show that a failed step does not write the position.
  pos = 77;
  il_setelpnt(list, kIlModeNext, pos, status);
  EXPECT_EQ(status, kIlEnd);
  EXPECT_EQ(pos, 77);
  EXPECT_EQ(il_pos(list), 2);
  il_setelpnt(list, kIlModeFirst, pos, status);
  il_setelpnt(list, kIlModeNext, pos, status);
  EXPECT_EQ(status, kIlDone);
  EXPECT_EQ(pos, 2);
  // In this mode `pos` is an input: element 9 does not exist in a list of two.
  pos = 9;
  il_setelpnt(list, kIlModeAt, pos, status);
  EXPECT_EQ(status, kIlError);
  pos = 1;
  il_setelpnt(list, kIlModePrevious, pos, status);
  EXPECT_EQ(status, kIlFirst);
}

TEST_F(IntegerListTest, DeletingTheLastElementLeavesTheCursorPastTheEnd) {
  fill({1, 2, 3});
  il_setelpnt(list, kIlModeLast, pos, status);
  il_delel(list, kIlModeCurrent, pos, status);
  EXPECT_EQ(status, kIlDone);
  EXPECT_EQ(il_count(list), 2);
  // The cursor stays at 3 with two elements left, so it must be set again before the current
  // element is used; the read of the first element does that.
  EXPECT_EQ(il_pos(list), 3);
  EXPECT_EQ(il_getel(list, kIlModeFirst, pos, status), 1);
}

TEST_F(IntegerListTest, RemoveFindAndUniqueAdd) {
  fill({7, 7, 3});
  // Both sevens go in one call. The status tells whether anything is left: kIlEnd with elements
  // remaining, kIlEmpty without.
  il_remove(list, 7, status);
  EXPECT_EQ(status, kIlEnd);
  EXPECT_EQ(il_count(list), 1);
  il_remove(list, 3, status);
  EXPECT_EQ(status, kIlEmpty);
  il_find(list, 3, status);
  EXPECT_EQ(status, kIlEmpty);
  fill({4, 9});
  il_find(list, 9, status);
  EXPECT_EQ(status, kIlFound);
  // A successful search also moves the cursor to the element found.
  EXPECT_EQ(il_curval(list), 9);
  EXPECT_EQ(il_add_unique(list, 0, 4), 0);
  EXPECT_EQ(il_add_unique(list, 0, 5), 1);
  EXPECT_EQ(il_count(list), 3);
}

TEST_F(IntegerListTest, AddListAddsDuplicatesOnce) {
  fill({7, 7, 3});
  ilist destination;
  create_ilist(destination, 5);
  il_addlist(list, destination, status);
  EXPECT_EQ(status, kIlEnd);
  ASSERT_EQ(il_count(destination), 2);
  EXPECT_EQ(destination.e[0], 7);
  EXPECT_EQ(destination.e[1], 3);
}

TEST_F(IntegerListTest, MisuseIsFatal) {
  EXPECT_THROW(il_getel(list, kIlModeFirst, pos, status), ProgramExit);
  // The status is written before the exception leaves, so it can still be read here.
  EXPECT_EQ(status, kIlError);
  EXPECT_THROW(il_add(list, 1, 5), ProgramExit);
  EXPECT_EQ(il_count(list), 0);
  fill({1, 2, 3, 4, 5});
  EXPECT_THROW(il_add(list, 0, 6), ProgramExit);
  // Positions count from 1, so 0 is refused, while the array `e` counts from 0: swapping 1 and 5
  // exchanges e[0] and e[4].
  EXPECT_THROW(il_swap(list, 0, 2), ProgramExit);
  il_swap(list, 1, 5);
  EXPECT_EQ(list.e[0], 5);
  EXPECT_EQ(list.e[4], 1);
}

TEST_F(IntegerListTest, FatalMessagesReachTheLog) {
  quelm::test::ScratchDir dir;
  qsl_state().print_switch = 255;
  qsl_state().output_flags = kOutLog;
  std::string path = dir.file("log");
  ASSERT_TRUE(qsl_state().log.open(path, io::CheckedFile::Mode::Log));
  testing::internal::CaptureStdout();
  EXPECT_THROW(il_getel(list, kIlModeFirst, pos, status), ProgramExit);
  testing::internal::GetCapturedStdout();
  // The test does not close the log, so the message must have reached the file by now. It names
  // il_setelpnt because il_getel positions the cursor through it.
  EXPECT_EQ(quelm::test::read_file(path), "\nERROR: il_setelpnt: access to empty list\n");
}

TEST_F(IntegerListTest, WrappedArrayAndPrint) {
  std::int32_t keys[] = {9, 8};
  ilist view;
  // The view works on the caller's array without copying, so `keys` must outlive it and a write
  // through the list changes keys[1].
  il_wrap(view, keys, 2);
  EXPECT_EQ(il_count(view), 2);
  il_setel(view, kIlModeLast, pos, 1, status);
  EXPECT_EQ(keys[1], 1);
}

}  // namespace
}  // namespace quelm::qsl
