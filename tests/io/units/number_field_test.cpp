// One field of an outside text file read as a number: the spellings a program or a spreadsheet
// writes, exponents included, and what is no number or not finite.
#include "io/units/number_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quelm::io {
namespace number_field_test {
namespace {

// Underflow still counts as a number and gives zero, as 1e-400 shows, while overflow is refused as
// not finite in the next test. The exponent letter may be E or D in either case, so 1.5D2 is 150
// and 7d+1 is 70, and blanks, tabs and a carriage return around the digits are ignored.
TEST(NumberField, ReadsDecimalNumbersWithTheirExponents) {
  struct Case {
    const char* field;
    double value;
  };
  const Case cases[] = {
      {"1.5e1", 15.0},   {"  -2 ", -2.0},  {"+.5", 0.5},     {"5.", 5.0},
      {"2E-3", 2e-3},    {"1.5D2", 150.0}, {"7d+1", 70.0},   {"\t0\r", 0.0},
      {"1e-400", 0.0},   {"0.1", 0.1},     {"-0.0", -0.0},   {"123456789012", 123456789012.0},
  };
  for (const Case& c : cases) {
    // No case expects -99, so a read that reports kNumber without storing anything fails on the
    // value. The comparison treats -0.0 and 0.0 as equal and so does not pin the sign of a zero.
    double v = -99.0;
    EXPECT_EQ(read_number_field(c.field, v), NumberField::kNumber) << c.field;
    EXPECT_EQ(v, c.value) << c.field;
  }
}

TEST(NumberField, ToldApartWhenNoNumberOrNotFinite) {
  struct Case {
    const char* field;
    NumberField kind;
    const char* fault;
  };
  // The number has to take up the whole field: 1.5e, 1,5 and 1 2 begin like numbers, and a parse
  // that stopped at the first odd character would accept them.
  const Case cases[] = {
      {"abc", NumberField::kNoNumber, "\"abc\" is not a number"},
      {"", NumberField::kNoNumber, "an empty field is not a number"},
      {"   ", NumberField::kNoNumber, "an empty field is not a number"},
      {"1.5e", NumberField::kNoNumber, "\"1.5e\" is not a number"},
      {"1,5", NumberField::kNoNumber, "\"1,5\" is not a number"},
      {"1 2", NumberField::kNoNumber, "\"1 2\" is not a number"},
      {"--1", NumberField::kNoNumber, "\"--1\" is not a number"},
      {".", NumberField::kNoNumber, "\".\" is not a number"},
      {"1.2.3", NumberField::kNoNumber, "\"1.2.3\" is not a number"},
      {"0x10", NumberField::kNoNumber, "\"0x10\" is not a number"},
      {"2*3", NumberField::kNoNumber, "\"2*3\" is not a number"},
      {"nan", NumberField::kNotFinite, "a number is not finite"},
      {"-Inf", NumberField::kNotFinite, "a number is not finite"},
      {"INFINITY", NumberField::kNotFinite, "a number is not finite"},
      {"1e300000", NumberField::kNotFinite, "a number is not finite"},
      {"-1e309", NumberField::kNotFinite, "a number is not finite"},
  };
  for (const Case& c : cases) {
    double v = -99.0;
    EXPECT_EQ(read_number_field(c.field, v), c.kind) << c.field;
    EXPECT_EQ(v, -99.0) << c.field;  // a refused field leaves the value
    EXPECT_EQ(number_field_fault(c.kind, c.field), c.fault) << c.field;
  }
}

// The limit follows the type of the target. The largest finite float is about 3.4028e38, so 1e38
// fits while 1e39 and -3.5e38 do not, and v keeps the 1e38 stored before them. The same 1e39 is an
// ordinary number for a double.
TEST(NumberField, AFourByteRealRefusesWhatItCannotHold) {
  float v = 0.0f;
  EXPECT_EQ(read_number_field("1e38", v), NumberField::kNumber);
  EXPECT_EQ(v, 1e38f);
  EXPECT_EQ(read_number_field("1e39", v), NumberField::kNotFinite);
  EXPECT_EQ(read_number_field("-3.5e38", v), NumberField::kNotFinite);
  EXPECT_EQ(v, 1e38f);
  double d = 0.0;
  EXPECT_EQ(read_number_field("1e39", d), NumberField::kNumber);
  EXPECT_EQ(d, 1e39);
}

// Of the 60 characters the message quotes the first 40, with no mark that the rest was cut.
TEST(NumberField, ALongFieldIsShownByItsStart) {
  const std::string field(60, 'x');
  EXPECT_EQ(number_field_fault(NumberField::kNoNumber, field),
            "\"" + std::string(40, 'x') + "\" is not a number");
}

}  // namespace
}  // namespace number_field_test
}  // namespace quelm::io
