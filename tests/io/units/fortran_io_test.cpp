#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "base/program_state.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"
#include "support/test_support.h"

namespace quelm::io {
namespace fortran_io_test {
namespace {

using quelm::test::read_file;
using quelm::test::ScratchDir;

UnitTable& units() { return *state().io.units; }

TEST(FortranIo, FormattedRecordsGoToTheUnitAndComeBack) {
  ScratchDir dir;
  std::string path = dir.file("f.txt");
  ASSERT_EQ(units().open(40, {.file = path, .status = FileStatus::Replace}), 0);
  std::array<float, 4> row{1.5f, -0.25f, 3.0e7f, 0.0f};
  int n = 42;
  ASSERT_EQ(write_fmt(40, "( I10,A8 )", n, "MODEL"), 0);
  ASSERT_EQ(write_fmt(40, "( 3(G15.7) )", std::span<const float>(row)), 0);
  ASSERT_EQ(write_list(40, 7, 2.5), 0);
  units().close(40);
  EXPECT_EQ(read_file(path),
            "        42   MODEL\n"
            "   1.500000     -0.2500000      0.3000000E+08\n"
            "   0.000000    \n"
            "           7   2.5000000000000000     \n");

  ASSERT_EQ(units().open(40, {.file = path, .status = FileStatus::Old}), 0);
  int k = 0;
  std::string name;
  ASSERT_EQ(read_fmt(40, "( I10,A8 )", k, text_ref(name, 8)), 0);
  EXPECT_EQ(k, 42);
  EXPECT_EQ(name, "   MODEL");
  std::array<float, 4> back{};
  ASSERT_EQ(read_fmt(40, "( 3(G15.7) )", std::span<float>(back)), 0);
  EXPECT_EQ(back, row);
  int i = 0;
  double d = 0;
  ASSERT_EQ(read_list(40, i, d), 0);
  EXPECT_EQ(i, 7);
  EXPECT_EQ(d, 2.5);
  EXPECT_EQ(read_list(40, i), kIostatEnd);
}

// A result file gets no "Infinity" or "NaN" for a quantity a run leaves undefined (a division
// by a zero current): each is a 0 at the right of its field, the columns kept, whether the
// value went through a format of the write, a list-directed write or a text made before. A
// file that is no result file keeps the spellings of the editing.
TEST(FortranIo, AResultFileWritesAnUndefinedRealAsZeroInItsField) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    bool results;
    const char* file;
  };
  for (const Case c : {Case{true, "r.BCH"}, Case{false, "r.m"}}) {
    SCOPED_TRACE(c.file);
    ScratchDir dir;
    const std::string path = dir.file(c.file);
    ASSERT_EQ(units().open(40, {.file = path, .status = FileStatus::Replace}), 0);
    if (c.results) units().mark_results(40);
    ASSERT_EQ(write_fmt(40, "( A12,A1,F12.4 )", "Kt [Nm/A] :", "\t", inf), 0);
    ASSERT_EQ(write_fmt(40, "( 3(G10.3,1X) )", 1.5f, -inf, nan), 0);
    ASSERT_EQ(write_list(40, 2.0, -static_cast<double>(inf)), 0);
    ASSERT_EQ(write_fmt(40, "(A)", fmt_string("(G11.4,A1,G11.4)", nan, "\t", 0.25f)), 0);
    units().close(40);
    if (c.results) {
      EXPECT_EQ(read_file(path),
                " Kt [Nm/A] :\t           0\n"
                "  1.50              0          0\n"
                "   2.0000000000000000                              0\n"
                "          0\t 0.2500    \n");
    } else {
      const std::string text = read_file(path);
      EXPECT_NE(text.find("    Infinity\n"), std::string::npos) << text;
      EXPECT_NE(text.find("       NaN"), std::string::npos) << text;
    }
  }
}

TEST(FortranIo, BadInputAndBadFormatsGiveAStatusAndAMessage) {
  int i = 0;
  EXPECT_EQ(read_string("  12x", "(I5)", i), kIostatBadData);
  EXPECT_FALSE(last_io_message().empty());
  ScratchDir dir;
  ASSERT_EQ(units().open(41, {.file = dir.file("g.txt"), .status = FileStatus::Replace}), 0);
  EXPECT_EQ(write_fmt(41, "(F5)", 1.0f), kIostatBadFormat);
  EXPECT_NE(last_io_message().find("Period required"), std::string::npos);
  EXPECT_EQ(write_fmt(42, "(I5)", 1), kIostatBadUnit);
}

TEST(FortranIo, InternalWriteAndReadOfOneRecord) {
  EXPECT_EQ(fmt_string("(F8.3)", 3.14159f), "   3.142");
  EXPECT_EQ(fmt_string("(I3,/,I3)", 1, 2), "  1\n  2");
  float x = 0;
  ASSERT_EQ(read_string_list("3245  ", x), 0);
  EXPECT_EQ(x, 3245.0f);
}

// A script's number keeps its field's width and as many of its decimals as fit; no value
// becomes the asterisks of a field too narrow for it, and each reads back as the value.
TEST(ScriptNumber, FitsItsFieldWithFewerDecimalsOrTheExponentForm) {
  struct Case {
    double value;
    int width, decimals;
    bool single;  // the value as a float item
    const char* text;
  };
  const Case cases[] = {
      {2.5, 10, 3, true, "     2.500"},
      {43210.5, 10, 3, true, " 43210.500"},
      {1.0e6, 10, 3, true, "1000000.00"},
      {-1.0e6, 10, 3, false, "-1000000.0"},
      {5.8e7, 10, 3, true, "58000000.0"},
      {2.0e9, 10, 3, true, " 2.000E+09"},
      {5.8e7, 13, 3, false, " 58000000.000"},
      {2.5e12, 13, 3, false, " 2.500000E+12"},
  };
  for (const Case& c : cases) {
    const std::string text = c.single ? script_number(static_cast<float>(c.value), c.width,
                                                      c.decimals)
                                      : script_number(c.value, c.width, c.decimals);
    EXPECT_EQ(text, c.text) << c.value;
    EXPECT_EQ(text.size(), static_cast<std::size_t>(c.width)) << c.value;
    EXPECT_NEAR(std::stod(text), c.value, 1e-6 * std::fabs(c.value)) << c.value;
  }
}

// A stored real in G13.3 keeps its layout where three significant digits hold it; where they
// would round it, it has as many more digits as reading it back needs, in the same 13 columns.
TEST(ScriptGNumber, ThreeDigitsWhereTheyHoldTheValueAndEnoughToReadItBackElsewhere) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      // Held by three digits: the G13.3 text itself.
      {130.0f, "     130.    "},
      {0.8f, "    0.800    "},
      {0.0f, "     0.00    "},
      {2000.0f, "    0.200E+04"},
      {0.05f, "    0.500E-01"},
      {3.0e7f, "    0.300E+08"},
      {-2.5f, "    -2.50    "},
      // More digits in the G form of the same columns.
      {101.6f, "    101.6    "},
      {12.34f, "    12.34    "},
      {1234.5f, "   1234.5    "},
      {1.2345e5f, "  0.12345E+06"},
      {0.1234567f, "0.1234567    "},
      {-0.1234567f, "-.1234567    "},
      {1.0f / 3.0f, ".33333334    "},
      // Beyond the G forms of 13 columns: the shortest text, right-justified.
      {-1.0f / 3.0f, "  -0.33333334"},
      {-1.2345678e-5f, "-1.2345678e-5"},
  };
  for (const Case& c : cases) {
    const std::string text = script_g_number(c.value, 13, 3);
    EXPECT_EQ(text, c.text) << c.value;
    EXPECT_EQ(text.size(), 13u) << c.value;
    EXPECT_EQ(static_cast<float>(std::stod(text)), c.value) << text;
  }
}

// A stored real of a fixed-point field (F13.3: angles, counts, coordinates in mm) keeps its
// layout where three decimals hold it; where they would round it (a reference angle of 45/7
// degrees came back as 6.429), it has as many more decimals as reading it back needs.
TEST(ScriptFNumber, ThreeDecimalsWhereTheyHoldTheValueAndEnoughToReadItBackElsewhere) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {7.5f, "        7.500"},
      {0.0f, "        0.000"},
      {-12.25f, "      -12.250"},
      {36.0f, "       36.000"},
      {45.0f / 7.0f, "     6.428571"},
      {0.1234567f, "    0.1234567"},
      {-1.0f / 3.0f, "  -0.33333334"},
      // No fixed form of 13 columns holds it: the shortest text, right-justified (F13.3 would
      // write asterisks, which a script cannot read).
      {1.2345678e-5f, " 1.2345678e-5"},
      {-1.0e10f, "        -1e10"},
  };
  for (const Case& c : cases) {
    const std::string text = script_f_number(c.value, 13, 3);
    EXPECT_EQ(text, c.text) << c.value;
    EXPECT_EQ(text.size(), 13u) << c.value;
    EXPECT_EQ(static_cast<float>(std::stod(text)), c.value) << text;
  }
}

}  // namespace
}  // namespace fortran_io_test
}  // namespace quelm::io
