// Value types of the command line: argument matching, plan application and result printing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "qsl/qcl/qcl_command_table.h"
#include "qsl/qcl/qcl_parser.h"
#include "qsl/qcl/qcl_types.h"
#include "support/test_support.h"

namespace quelm::qsl::test {
namespace qcl_matching {

// Gives the values 1 to n, all of the int type, so a case is set by how many values are given:
// `ints(3)` is 1, 2, 3.
std::vector<QclValue> ints(int n) {
  std::vector<QclValue> v;
  for (int i = 0; i < n; ++i) v.push_back(qcl_int(i + 1));
  return v;
}

// The expected costs add up per parameter: an int given to an int parameter costs 0, an int or a
// float widened to a real costs 1, two ints joined into a point cost 6 and four joined into a line
// cost 12. Six ints on (line, int, double) therefore cost 12 + 0 + 1 = 13.
TEST(QclMatching, CostsAndFitsFollowTheCheapestConversions) {
  const QclArgSpec line_int[] = {{kQclLine, "", "l", nullptr}, {kQclInt, "", "n", nullptr}};
  const QclArgSpec line_int_double[] = {{kQclLine, "", "l", nullptr},
                                        {kQclInt, "", "n", nullptr},
                                        {kQclDouble, "", "a", nullptr}};
  const QclArgSpec a4[] = {{kQclPoint, "", "p", nullptr}, {kQclInt, "", "i", nullptr},
                           {kQclFloat, "", "f", nullptr}, {kQclFloat, "", "g", nullptr}};
  // One int parameter more than `a4`, so five ints no longer suffice: the point takes two and
  // leaves three for four parameters. With six the cost is 6 for the point, nothing for the two
  // ints and 1 for each float.
  const QclArgSpec a5[] = {{kQclPoint, "", "p", nullptr}, {kQclInt, "", "i", nullptr},
                           {kQclInt, "", "j", nullptr},   {kQclFloat, "", "f", nullptr},
                           {kQclFloat, "", "g", nullptr}};
  const QclArgSpec one_double[] = {{kQclDouble, "", "d", nullptr}};
  const QclArgSpec one_point[] = {{kQclPoint, "", "p", nullptr}};
  // The spans only refer to the spec arrays above, so those arrays must outlive the cases.
  struct Case {
    const char* what;
    std::vector<QclValue> given;
    std::span<const QclArgSpec> specs;
    bool fits;
    std::uint32_t cost;
  };
  // A fit uses up the given values exactly: too few (five on line, int, double) fail, and so does
  // one left over (six on `a4`). In the last case both counts are 0 and the data pointers may be
  // null, which still has to fit at cost 0.
  const Case cases[] = {
      {"five ints on (tline, int)", ints(5), line_int, true, 12},
      {"five ints on (tline, int, double)", ints(5), line_int_double, false, 0},
      {"six ints on (tline, int, double)", ints(6), line_int_double, true, 13},
      {"five ints on four parameters", ints(5), a4, true, 6 + 2},
      {"six ints on four parameters", ints(6), a4, false, 0},
      {"five ints on five parameters", ints(5), a5, false, 0},
      {"six ints on five parameters", ints(6), a5, true, 6 + 2},
      {"float to double", {qcl_float(1)}, one_double, true, 1},
      {"a text never converts", {qcl_text("-1"), qcl_int(2)}, one_point, false, 0},
      {"nothing on nothing", {}, {}, true, 0},
  };
  for (const Case& c : cases) {
    // Starts at a value that no case expects, so a fit that leaves the cost unwritten shows up.
    std::uint32_t cost = 99;
    EXPECT_EQ(qcl_match_args(c.given.data(), c.given.size(), c.specs.data(), c.specs.size(),
                             nullptr, kQclMatchDepth, &cost),
              c.fits)
        << c.what;
    // The cost is compared for a fit only; the 0 in the cases that do not fit is a filler.
    if (c.fits) {
      EXPECT_EQ(cost, c.cost) << c.what;
    }
  }
}

// Matching only records the steps in the plan; `qcl_apply_plan` then rewrites the argument vector
// in place, so its size may grow or shrink to the number of parameters.
TEST(QclMatching, PlanJoinsIntsIntoALineAndSplitsALineIntoPoints) {
  const QclArgSpec line_int[] = {{kQclLine, "", "l", nullptr}, {kQclInt, "", "n", nullptr}};
  // The first four ints become the line from (0,0) to (10,0), hence x2 = 10, and the fifth stays
  // an int: five values become two.
  std::vector<QclValue> args = {qcl_int(0), qcl_int(0), qcl_int(10), qcl_int(0), qcl_int(5)};
  std::vector<QclPlanStep> plan;
  ASSERT_TRUE(qcl_match_args(args.data(), args.size(), line_int, 2, &plan, kQclMatchDepth, nullptr));
  qcl_apply_plan(args, plan);
  ASSERT_EQ(args.size(), 2u);
  EXPECT_EQ(args[0].type, kQclLine);
  EXPECT_EQ(args[0].l.x2, 10.0);
  EXPECT_EQ(args[1].i, 5);

  const QclArgSpec two_points_int[] = {{kQclPoint, "", "p1", nullptr},
                                       {kQclPoint, "", "p2", nullptr},
                                       {kQclInt, "", "n", nullptr}};
  // The line from (10,0) to (0,10) has one nonzero coordinate at each end, so exchanged ends or
  // exchanged x and y would fail the checks below.
  std::vector<QclValue> split_args = {qcl_line({10, 0, 0, 10}), qcl_int(5)};
  // Empties the steps of the first match, which belong to another argument list.
  plan.clear();
  ASSERT_TRUE(qcl_match_args(split_args.data(), split_args.size(), two_points_int, 3, &plan,
                             kQclMatchDepth, nullptr));
  qcl_apply_plan(split_args, plan);
  ASSERT_EQ(split_args.size(), 3u);
  EXPECT_EQ(split_args[0].p.x, 10.0);
  EXPECT_EQ(split_args[1].p.y, 10.0);
  EXPECT_EQ(split_args[2].i, 5);
}

// A real handed to an int parameter is truncated toward zero; one beyond the integer range
// (a computed length, a literal such as 2147483647.5, which the 4-byte real rounds up) keeps
// its sign at the limit, and a value that is not a number gives 0.
TEST(QclMatching, RealsBeyondTheIntegerRangeSplitIntoItsLimits) {
  const QclArgSpec two_ints[] = {{kQclInt, "", "a", nullptr}, {kQclInt, "", "b", nullptr}};
  const QclArgSpec one_int[] = {{kQclInt, "", "a", nullptr}};
  const QclArgSpec one_long[] = {{kQclLong, "", "a", nullptr}};
  struct Case {
    const char* what;
    QclValue given;
    std::span<const QclArgSpec> specs;
    std::vector<std::int32_t> expected;
  };
  // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int before the
  // minus applies. In the point case each coordinate is converted by itself: 5.0e9 stops at the
  // upper limit while -2.5 becomes -2.
  const Case cases[] = {
      {"float above", qcl_float(2147483648.0f), one_int, {2147483647}},
      {"double above", qcl_double(3.0e9), one_int, {2147483647}},
      {"double below", qcl_double(-3.0e9), one_int, {-2147483647 - 1}},
      {"double to long", qcl_double(1.0e12), one_long, {2147483647}},
      {"not a number", qcl_double(std::nan("")), one_int, {0}},
      {"within", qcl_double(-7.9), one_int, {-7}},
      {"point", qcl_point({5.0e9, -2.5}), two_ints, {2147483647, -2}},
  };
  for (const Case& c : cases) {
    // A fresh vector for each case, as applying the plan changes it; the point grows from one
    // value to two.
    std::vector<QclValue> args = {c.given};
    std::vector<QclPlanStep> plan;
    ASSERT_TRUE(qcl_match_args(args.data(), args.size(), c.specs.data(), c.specs.size(), &plan,
                               kQclMatchDepth, nullptr))
        << c.what;
    qcl_apply_plan(args, plan);
    // Must stop the test on a wrong size, since the loop below indexes `expected` by the size of
    // `args`.
    ASSERT_EQ(args.size(), c.expected.size()) << c.what;
    // The result for a long parameter is read from `i` too, the same member as for an int.
    for (std::size_t k = 0; k < args.size(); ++k) EXPECT_EQ(args[k].i, c.expected[k]) << c.what;
  }
}

// Coordinates go through a 4-byte real before printing. Near 1e9 such reals lie 64 apart, so 1e9 +
// 1 prints as 1000000000.000000.
TEST(QclMatching, ResultsPrintByTypeWithFourByteCoordinates) {
  struct Case {
    QclValue value;
    std::string text;
  };
  // A type number without a printed form still gives the arrow and the line end, whereas a
  // default-constructed value gives no text at all.
  QclValue unknown;
  unknown.type = 9;
  const Case cases[] = {
      {QclValue{}, ""},
      {qcl_int(-3), " -> -3\n"},
      {qcl_long(7), " -> 7\n"},
      {qcl_double(0.001), " -> 0.001000\n"},
      {qcl_point({1, 2}), " -> pc(1.000000,2.000000)\n"},
      {qcl_line({0, 0, 1, 1}), " -> lc(0.000000,0.000000,1.000000,1.000000)\n"},
      {qcl_point({0.1, 1e9 + 1}), " -> pc(0.100000,1000000000.000000)\n"},
      {unknown, " -> \n"},
  };
  for (const Case& c : cases) EXPECT_EQ(qcl_result_text(c.value), c.text);
}

// Only plain digits, with at most one decimal point, become numbers. A sign, an exponent, a second
// point or an integer too large for 32 bits (4294967296 is 2 to the power 32) leaves the token a
// text.
TEST(QclMatching, LiteralsAreIntsFloatsOrTexts) {
  struct Case {
    const char* token;
    std::int32_t type;
    double number;
    const char* text;
  };
  // `number` counts for ints and floats, `text` for texts; the other one is a filler. In the last
  // token a backslash escapes the character after it: backslash and blank give a blank, backslash
  // and n a line feed, two backslashes a single one.
  const Case cases[] = {
      {"12", kQclInt, 12, ""},       {"12.5", kQclFloat, 12.5, ""},  {"12.", kQclFloat, 12, ""},
      {".5", kQclFloat, 0.5, ""},    {"-3", kQclString, 0, "-3"},   {"+3", kQclString, 0, "+3"},
      {"1e3", kQclString, 0, "1e3"}, {"1.5.2", kQclString, 0, "1.5.2"},
      {"x1", kQclString, 0, "x1"},   {"4294967296", kQclString, 0, "4294967296"},
      {"a\\ b\\n\\\\", kQclString, 0, "a b\n\\"},
  };
  for (const Case& c : cases) {
    const QclValue v = qcl_parse_literal(c.token);
    EXPECT_EQ(v.type, c.type) << c.token;
    if (v.type == kQclInt) {
      EXPECT_EQ(v.i, c.number) << c.token;
    } else if (v.type == kQclFloat) {
      EXPECT_FLOAT_EQ(v.f, static_cast<float>(c.number)) << c.token;
    } else {
      EXPECT_EQ(v.text, c.text) << c.token;
    }
  }
}

// Tries the same values on entries that share a name, to show that the parameters alone tell them
// apart: three ints fit entry 46 but are left over on entry 47, which in turn fits no values.
TEST(QclTable, EntriesSharingANameAreChosenByTheGivenValues) {
  const auto table = qcl_commands();
  struct Case {
    const char* what;
    std::vector<QclValue> given;
    // Position in the command table, so an entry inserted or moved before it shifts the number
    // needed here.
    std::size_t entry;
    bool fits;
  };
  const Case cases[] = {
      {"gu with a float sets the unit", {qcl_float(0.001f)}, 14, true},
      {"gu with a float does not get it", {qcl_float(0.001f)}, 13, false},
      {"cfs 10 0 1 calculates with its arguments", ints(3), 46, true},
      {"cfs 10 0 1 is not the plain cfs", ints(3), 47, false},
      {"plain cfs", {}, 47, true},
      {"plain cfs is not the one with arguments", {}, 46, false},
      {"nc_line with five ints", ints(5), 26, true},
      {"nc_line with five ints has no angle", ints(5), 24, false},
  };
  for (const Case& c : cases) {
    const QclCommand& e = table[c.entry];
    // Neither the plan nor the cost is wanted, so both are passed as null; only the fit is
    // checked.
    EXPECT_EQ(qcl_match_args(c.given.data(), c.given.size(), e.params.data(), e.params.size(),
                             nullptr, kQclMatchDepth, nullptr),
              c.fits)
        << c.what;
  }
}

// Short names may repeat, as `cfs` does at 46 and 47, but no two entries may share a long name.
TEST(QclTable, HoldsTheHundredEntriesWithUniqueLongNames) {
  const auto table = qcl_commands();
  // Ends the test on another size before entries 46 and 99 are read.
  ASSERT_EQ(table.size(), 100u);
  EXPECT_STREQ(table[0].name, "t");
  EXPECT_STREQ(table[46].name, "cfs");
  EXPECT_STREQ(table[99].name, "del_all_coils");
  // Compares each pair once, 4950 for 100 entries; a failure prints both positions.
  for (std::size_t i = 0; i < table.size(); ++i)
    for (std::size_t j = i + 1; j < table.size(); ++j)
      EXPECT_STRNE(table[i].long_name, table[j].long_name) << i << " " << j;
}

}  // namespace qcl_matching
}  // namespace quelm::qsl::test
