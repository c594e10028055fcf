// The integer and real field editors on the windings mask: the limits and their messages, the
// conversion, an empty answer, and the display forms of the values.
#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
#include "base/text_helpers.h"
#include "mask_fixture.h"
#include "msk/field_editors.h"
#include "msk/msk_state.h"

namespace quelm::msk {
namespace number_field_editors_test {
namespace {

class NumberFieldInput : public test::MaskScreen {
 protected:
  void SetUp() override { start("MFCOIL"); }  // BRKEY 0 .. 2000, NTURNS 1 .. 90000 (G13.5)
};

TEST_F(NumberFieldInput, IntegerInputWithinTheLimits) {
  struct Case {
    std::string keys;
    int value;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"12\r", 12, kEditDone, nullptr},
      {"1 2\r", 12, kEditDone, nullptr},                                 // blanks are ignored
      {"2500\r\r7\r", 7, kEditDone, "Max. input value is     2000"},     // asked again
      {"-5\r\r8\r", 8, kEditDone, "Min. input value is        0"},
      {"12a\r\r9\r", 9, kEditDone, "Only integer values will be accepted."},
      {"\r", 3, kEditNothing, nullptr},                                  // the value stays
      {"2500\r\r\r", 3, kEditNothingNoted, nullptr},                      // empty after a message
  };
  for (const Case& c : cases) {
    term->output.clear();
    int value = 3, key = -1, status = -1;
    term->type(c.keys);
    mskint("BRKEY", kEditInput, value, 0, key, status);
    EXPECT_EQ(value, c.value) << c.keys;
    EXPECT_EQ(status, c.status) << c.keys;
    if (c.message != nullptr) {
      EXPECT_NE(term->output.find(c.message), std::string::npos) << c.keys;
    }
    EXPECT_TRUE(term->input.empty()) << c.keys;
  }
}

// Typing over a number field that shows a value: while the answer is typed the field shows the
// answer alone (the old digits go at the first key), and RETURN stores what it showed. The
// backspace key erases, whether the terminal sends DEL or BS for it.
TEST_F(NumberFieldInput, WhatTheFieldShowsWhileTypingIsWhatIsStored) {
  struct Case {
    const char* field;
    float shown;       // the value in the field before
    std::string keys;  // typed, without the RETURN
    const char* seen;  // the field while typing, trailing blanks dropped
    float stored;      // after RETURN
  };
  const Case cases[] = {
      {"BRKEY", 20, "9", "9", 9},
      {"BRKEY", 1234, "56", "56", 56},
      {"BRKEY", 20, "12\x7f", "1", 1},  // DEL
      {"BRKEY", 20, "12\b", "1", 1},    // BS
      {"NTURNS", 70, "80", "80", 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.keys);
    const bool integer = std::string(c.field) == "BRKEY";
    MaskField f;
    ASSERT_EQ(integer ? mskfind_int(c.field, f) : mskfind_real(c.field, f), 0);
    int key = 0, status = 0, whole = static_cast<int>(c.shown);
    float real = c.shown;
    auto edit = [&](int mode) {
      if (integer) {
        mskint(c.field, mode, whole, 0, key, status);
      } else {
        mskreal(c.field, mode, real, 0, key, status);
      }
    };
    edit(kEditShow);
    const auto field_text = [&] {
      return std::string(trimmed(screen_row(f.row).substr(static_cast<std::size_t>(f.col - 1),
                                                          static_cast<std::size_t>(f.length))));
    };
    ASSERT_FALSE(field_text().empty());
    // The keys and then no more input: the editor is left while the answer is still typed.
    term->type(c.keys);
    EXPECT_THROW(edit(kEditInput), FatalError);
    EXPECT_EQ(field_text(), c.seen);
    term->input.clear();
    term->output.clear();
    edit(kEditShow);
    term->type(c.keys + "\r");
    edit(kEditInput);
    EXPECT_EQ(status, kEditDone);
    EXPECT_EQ(term->output.find("Illegal input."), std::string::npos);
    EXPECT_FLOAT_EQ(integer ? static_cast<float>(whole) : real, c.stored);
  }
}

TEST_F(NumberFieldInput, RealInputAndItsMessages) {
  float value = 5.0f;
  int key = -1, status = -1;
  term->type("0.5\r\r1.5e2\r");
  mskreal("NTURNS", kEditInput, value, 0, key, status);
  EXPECT_EQ(value, 150.0f);
  EXPECT_NE(term->output.find("Min. input value is"), std::string::npos);
  term->type("x\r\r\r");
  mskreal("NTURNS", kEditInput, value, 0, key, status);
  EXPECT_NE(term->output.find("Illegal input."), std::string::npos);
  EXPECT_EQ(status, kEditNothingNoted);
  EXPECT_EQ(value, 150.0f);
}

TEST_F(NumberFieldInput, DisplayForms) {
  int key = 0, status = 0;
  int k = 42;
  mskint("BRKEY", kEditShow, k, 0, key, status);
  EXPECT_EQ(screen_row(4).substr(35, 5), "   42");
  float v = 0.0f;
  mskreal("GCUR_R", kEditShow, v, 0, key, status);
  EXPECT_EQ(screen_row(12).substr(41, 13), "      0.0    ");
  v = 50.0003f;
  mskreal_n("NTURNS", kEditShow, v, 0, key, status);
  EXPECT_EQ(screen_row(11).substr(41, 13), "       50    ");
  // A whole number beyond the integer form (and beyond an integer's range) shows as a real.
  for (const float big : {3.0e9f, -1.0e20f}) {
    v = big;
    mskreal_n("GCUR_R", kEditShow, v, 0, key, status);
    const std::string shown = screen_row(12).substr(41, 13);
    EXPECT_EQ(static_cast<float>(std::stod(shown)), big) << shown;
  }
  v = 1234.5f;
  mskreal("NTURNS", kEditShow, v, 0, key, status);
  EXPECT_EQ(screen_row(11).substr(41, 13), "   1234.5    ");
  // A value outside the limits is not shown.
  v = 0.25f;
  mskreal("NTURNS", kEditShow, v, 0, key, status);
  EXPECT_EQ(screen_row(11).substr(41, 13), "   1234.5    ");
  // A text field is not a number field.
  term->type("\r");
  mskint("BRNAME", kEditShow, k, 0, key, status);
  EXPECT_EQ(status, kEditBadField);
}

}  // namespace
}  // namespace number_field_editors_test
}  // namespace quelm::msk
