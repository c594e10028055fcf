// The two number formatting routines of the graphics window.
#include "model/draw/number_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace quelm::model {
namespace {

// The text with its trailing blanks cut; the routines pad to kNumberTextLength.
std::string shown_number(const std::string& text) {
  EXPECT_EQ(text.size(), static_cast<std::size_t>(kNumberTextLength));
  const auto end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

struct NumberCase {
  float value;
  const char* zahl;    // print_zahl
  const char* zahl_d;  // print_zahl_d
};

TEST(NumberFormat, ResultTableOfBothRoutines) {
  const NumberCase cases[] = {
      {0.0f, " 0", " 0"},
      {5.0f, "5", "5"},
      {-12.0f, "-12", "-12"},
      {1.000001f, "1", "1"},
      {123456.0f, "0.1235E+06", "123456"},
      {-123456.0f, "-0.123E+06", "-123456"},
      {499999.0f, "0.5000E+06", "499999"},
      {0.95f, "0.950", "0.950"},
      {3.14159f, " 3.14", "3.142"},
      {-3.14159f, "-3.14", "-3.142"},
      {12.345f, " 12.35", "12.345"},
      {123.45f, " 123.4", "123.45"},
      {-123.45f, "-123.4", "-123.45"},
      {1234.5f, " 1234.5", "1234.50"},
      {12345.6f, "12345.6", "12345.6"},
      {-12345.6f, "-12345.6", "-12345.6"},
      {0.0123f, "0.012", "0.012"},
      {-0.00123f, "-0.001230", "-0.001230"},
      {0.000123f, "0.0001230", "0.000123"},
      {0.0000123f, "0.0000123", "0.1230E-04"},
      {-0.0000123f, "-0.1230E-04", "-0.1230E-04"},
      {0.000001f, "0.1000E-05", "0.1000E-05"},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(shown_number(print_zahl(c.value)), c.zahl) << c.value;
    EXPECT_EQ(shown_number(print_zahl_d(c.value)), c.zahl_d) << c.value;
  }
}

TEST(NumberFormat, EdgesOfTheBandsAndRoundingThatNeedsOneMoreCharacter) {
  const NumberCase cases[] = {
      {110000.0f, "110000", "110000"},            // last whole number of print_zahl
      {110001.0f, "0.1100E+06", "110001"},        // next whole value above it
      {500000.0f, "0.5000E+06", "0.5000E+06"},    // first exponent form of print_zahl_d
      {99.9995f, "100", "100"},                   // within 1.0E-5 of a whole number
      {0.9f, "0.900", "0.900"},                   // not a whole-number candidate
      {9.996f, "10.00", "9.996"},                 // rounding fills the field: no blank
      {-9.996f, "-10.00", "-9.996"},              // one character more, not asterisks
      {9.9996f, "10.00", "10.000"},
      {-999.96f, "-1000.0", "-999.96"},
      {-600000.0f, "-0.600E+06", "-0.600E+06"},
      {1.0e-35f, "0.1000E-34", " 0"},             // zero only below print_zahl_d's limit
      {-2.0f, "-2", "-2"},
      {-100000.0f, "-100000", "-100000"},
      {-150000.0f, "-0.150E+06", "-150000"},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(shown_number(print_zahl(c.value)), c.zahl) << c.value;
    EXPECT_EQ(shown_number(print_zahl_d(c.value)), c.zahl_d) << c.value;
  }
}

TEST(NumberFormat, NotANumberGivesAnAllBlankText) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(shown_number(print_zahl(nan)), "");
  EXPECT_EQ(shown_number(print_zahl_d(nan)), "");
}

}  // namespace
}  // namespace quelm::model
