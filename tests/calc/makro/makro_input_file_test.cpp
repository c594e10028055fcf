// The design files of the design macros read by line position: value fields, names, blocks,
// the fixed-point rule of their numbers and the refusal of a field that holds no number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"
#include "calc/makro/makro_design_file.h"
#include "calc/makro/makro_input_file.h"

namespace quelm::calc {
namespace makro_input_file_test {
namespace {

TEST(DesignLineValue, TheFixedPointRuleOfTheValueField) {
  struct Case {
    const char* line;
    double want;
  };
  const Case cases[] = {
      {"Z18 N1                  =                  36! slots", 0.036},
      {"Z18 N1                  =                36.0! slots", 36.0},
      {"Z18 N1                  =              36.000 ! slots", 36.0},
      {"Z18 N1 without an equals sign              36.0! slots", 0.0},
      {"Z18 N1                  =                    ! nothing", 0.0},
      {"Z18 N1                  =  1 2.5", 12.5},
      {"Z18 N1                  =             -1.5e2", -150.0},
      // Only 20 columns after "=": the end of the number is lost.
      {"Z18 N1                  =                12.25", 12.2},
      // A comment before the sign leaves no value text.
      {"Z18 N1 ! before the sign =  7.0", 0.0},
  };
  for (const Case& c : cases) {
    double v = -1.0;
    ASSERT_TRUE(design_line_value(c.line, 110, v)) << c.line;
    EXPECT_NEAR(v, c.want, 1e-9) << c.line;
  }
  for (const char* bad : {"Z18 N1 = 3x.0", "Z18 N1 = --3.0", "Z18 N1 = 3.0e+-2"}) {
    double v = 0.0;
    EXPECT_FALSE(design_line_value(bad, 110, v)) << bad;
  }
}

class DesignFile : public testing::Test {
 protected:
  void SetUp() override { dir.enter(); }
  quelm::test::ScratchDir dir;
  MakroAutoInput in;
  std::string message;
};

TEST_F(DesignFile, ValuesNamesAndBlocksComeFromTheirLines) {
  const std::string long_name = "a_curve_file_named_longer.MC";
  quelm::test::write_file("d.dat",
                   makro_test::design_text({{14, "1.000"}, {18, "36.000"}, {19, "36"}, {73, "2.0"},
                                          {92, "1.000"}, {121, "1.000"}, {123, "1.000"},
                                          {11, "99.0"}, {27, "5.0"}},
                                         {{61, blank_pad("Blech_ST =", 25) + long_name},
                                          {62, blank_pad("Blech_RO =", 25) + "   lead.MC"},
                                          {94, "         0"},
                                          {75, "M1 = 3.0"},
                                          {76, "EOF"},
                                          {124, std::string(120, 'r')}}));
  ASSERT_TRUE(read_makro_auto_input("d.dat", in, message)) << message;
  EXPECT_EQ(in[14], 1.0f);
  EXPECT_EQ(in[18], 36.0f);
  EXPECT_EQ(in[19], 0.036f) << "36 without a decimal point";
  EXPECT_EQ(in[73], 2.0f);
  EXPECT_EQ(in[11], 0.0f) << "a section header carries no value";
  EXPECT_EQ(in[27], 5.0f) << "read like a value line";
  EXPECT_EQ(in[75], 3.0f);
  EXPECT_EQ(in[76], 3.0f) << "an EOF line keeps the value of the line before";
  EXPECT_EQ(in[92], 1.0f);
  EXPECT_EQ(in[123], 1.0f);
  EXPECT_EQ(in.names[1], long_name.substr(0, 20));
  EXPECT_EQ(in.names[2], "   lead.MC") << "leading blanks are kept";
  EXPECT_EQ(in.names[3], "");
  EXPECT_EQ(in.stator_block[0], blank_pad("         0", 110));
  EXPECT_EQ(in.rotor_block[0], std::string(110, 'r')) << "a block line is cut to 110";
}

// A file that ends before the rotor block's last line (146) is no design: its missing values
// would be read as zeros. It is refused naming the line expected next, also inside a section
// header; a file of exactly 146 lines is whole.
TEST_F(DesignFile, AShortFileIsRefusedWithTheLineItExpected) {
  struct Case {
    int lines;     // lines in the file
    int expected;  // the line the refusal names, 0 for none
  };
  const Case cases[] = {{0, 1}, {3, 4}, {10, 11}, {50, 51}, {93, 94}, {145, 146}, {146, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    quelm::test::write_file("d.dat", makro_test::design_text({{14, "1.0"}, {73, "2.0"}}, {},
                                                             c.lines));
    message.clear();
    const bool read = read_makro_auto_input("d.dat", in, message);
    if (c.expected == 0) {
      EXPECT_TRUE(read) << message;
      EXPECT_EQ(in[73], 2.0f);
      continue;
    }
    EXPECT_FALSE(read);
    const std::string want = " Line " + std::to_string(c.expected) +
                             " of d.dat is missing: the file ends after line " +
                             std::to_string(c.expected - 1) + "! ";
    EXPECT_EQ(message, want);
  }
}

// "( F20.3 )" reads a number without a decimal point in thousandths (19 slots as 0.019): the
// value stays as Fortran reads it, and each such field is noted with its file, line and label.
// A zero, a number with a point or an exponent with a point is read as written, without a
// note.
TEST_F(DesignFile, AValueWithoutADecimalPointIsNotedWithFileLineAndLabel) {
  quelm::test::write_file(
      "d.dat", makro_test::design_text({{14, "1.000"}, {18, "36.0"}, {19, "28"}, {34, "0"},
                                        {73, "2"}, {74, "1.5e1"}, {75, " 1 5"}}));
  ASSERT_TRUE(read_makro_auto_input("d.dat", in, message)) << message;
  EXPECT_EQ(in[19], 0.028f);
  EXPECT_EQ(in[73], 0.002f);
  EXPECT_EQ(in[75], 0.015f);
  const std::vector<std::string> want = {
      " Line 19 of d.dat, label: 28 has no decimal point and is read as 0.028 (F20.3) ",
      " Line 73 of d.dat, label: 2 has no decimal point and is read as 0.002 (F20.3) ",
      " Line 75 of d.dat, label: 15 has no decimal point and is read as 0.015 (F20.3) "};
  EXPECT_EQ(in.notes, want);

  // The induction machine's file: its label is the text before "=".
  std::string text;
  for (int n = 1; n <= 74; ++n)
    text += (n == 21 ? std::string("Q1         =  24") : "line " + std::to_string(n)) + "\n";
  quelm::test::write_file("a.dat", text);
  MakroAsynInput a;
  ASSERT_TRUE(read_makro_asyn_input("a.dat", a, message)) << message;
  EXPECT_EQ(a.b[0], 0.024f);
  EXPECT_EQ(a.notes, std::vector<std::string>{
                         " Line 21 of a.dat, Q1: 24 has no decimal point and is read as 0.024 "
                         "(F20.3) "});
}

TEST_F(DesignFile, ANonNumberOrAMissingFileIsRefusedByName) {
  quelm::test::write_file("d.dat", makro_test::design_text({{14, "1.0"}, {35, "one"}}));
  EXPECT_FALSE(read_makro_auto_input("d.dat", in, message));
  EXPECT_NE(message.find("Line 35"), std::string::npos) << message;
  EXPECT_FALSE(read_makro_auto_input("missing.dat", in, message));
  EXPECT_NE(message.find("missing.dat"), std::string::npos) << message;
}

// A value that is not finite sized the machine from it: both design files refuse it at its
// line.
TEST_F(DesignFile, ValuesThatAreNotFiniteAreRefusedAtTheirLine) {
  for (const char* value : {"nan", "-Inf", "1.0e39", "infinity"}) {
    SCOPED_TRACE(value);
    quelm::test::write_file("d.dat", makro_test::design_text({{14, "1.0"}, {35, value}}));
    EXPECT_FALSE(read_makro_auto_input("d.dat", in, message));
    EXPECT_EQ(message, " Line 35 of d.dat holds a number that is not finite! ");
    std::string text;
    for (int n = 1; n <= 74; ++n)
      text += (n == 21 ? std::string("Q1         =  ") + value : "line " + std::to_string(n)) + "\n";
    quelm::test::write_file("a.dat", text);
    MakroAsynInput a;
    EXPECT_FALSE(read_makro_asyn_input("a.dat", a, message));
    EXPECT_EQ(message, " Line 21 of a.dat holds a number that is not finite! ");
  }
}

TEST_F(DesignFile, TheInductionMachineFileAndItsEofLine) {
  std::string text;
  for (int n = 1; n <= 80; ++n) {
    std::string line = "line " + std::to_string(n);
    if (n == 14) line = "air gap    =  0.5";
    if (n == 21) line = "Q1         =  36.0 ! slots";
    if (n == 35) line = "Q2         =  28.0";
    if (n == 59) line = blank_pad("Material 1", 25) + "  M400-50A   ";
    if (n == 40) line = "EOF";
    if (n == 64) line = "wsp =  10.0";
    text += line + "\n";
  }
  quelm::test::write_file("a.dat", text);
  MakroAsynInput a;
  ASSERT_TRUE(read_makro_asyn_input("a.dat", a, message)) << message;
  EXPECT_EQ(a.a[0], 0.5f);
  EXPECT_EQ(a.b[0], 36.0f);
  EXPECT_EQ(a.c[0], 28.0f);
  EXPECT_EQ(a.e[0], 0.0f) << "EOF on line 40 ends the reading";
  EXPECT_EQ(a.materials[0], "");
}


// The values of a design file that no machine is built with are refused by the file's line, its
// field, the value and the bound, before anything is built: an air gap of 0 or -1 mm was built
// with status 0 (the stator bore moved off Di1, the gap kept at 1 mm), an iron length of 0 and a
// magnet length of -5 mm were taken.
TEST(DesignValues, ValuesNoMachineIsBuiltWithAreRefusedByLineAndField) {
  struct Case {
    int line;
    float value;
    const char* refusal;  // nullptr: the values keep their bounds
  } cases[] = {
      {14, 1.0f, nullptr},
      {14, 0.0f, " Line 14 of d.dat, DELTA G: 0 mm, above 0 mm (the air gap) "},
      {14, -1.0f, " Line 14 of d.dat, DELTA G: -1 mm, above 0 mm (the air gap) "},
      {20, 0.0f, " Line 20 of d.dat, lFE1: 0 mm, above 0 mm (the stator's iron length) "},
      {23, -5.0f, " Line 23 of d.dat, lPM: -5 mm, at least 0 mm (the magnets' length) "},
      {16, 90.0f, " Line 16 of d.dat, Di1: 90 mm, above 97 mm (the stator bore round the rotor, "
                  "Di2 + 2 DELTA G) "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    MakroAutoInput in;
    // A design of 234.7 mm outside, 149.9 mm bore, a rotor of 95 mm inside, 1 mm air gap.
    in.value[14] = 1.0f, in.value[15] = 234.7f, in.value[16] = 149.9f, in.value[17] = 95.0f;
    in.value[20] = in.value[21] = in.value[22] = in.value[23] = 78.5f;
    in.value[static_cast<std::size_t>(c.line)] = c.value;
    EXPECT_EQ(makro_auto_value_refusal("d.dat", in), c.refusal == nullptr ? "" : c.refusal);
  }
  MakroAsynInput asyn;
  asyn.a = {-1.0f, 370.0f, 220.0f, 60.0f};
  EXPECT_EQ(makro_asyn_value_refusal("a.dat", asyn),
            " Line 14 of a.dat, air gap: -1 mm, above 0 mm (the air gap) ");
  asyn.a[0] = 1.0f;
  EXPECT_EQ(makro_asyn_value_refusal("a.dat", asyn), "");
}

}  // namespace
}  // namespace makro_input_file_test
}  // namespace quelm::calc
