// The typed field editors: integer answers against the limits 0 .. 100, the display forms of
// reals, the one-character editor, the in-place text editor and what each writes to the log.
#include <gtest/gtest.h>

#include <string>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "mask_fixture.h"
#include "msk/field_editors.h"
#include "msk/input_log.h"
#include "msk/key_input.h"
#include "msk/mask_fields.h"
#include "msk/msk_state.h"
#include "support/test_support.h"

namespace quelm::msk {
namespace typed_editors_test {
namespace {

using test::MaskScreen;

MskState& ms() { return *state().msk.masks; }

class PercentField : public test::MaskScreen {
 protected:
  void SetUp() override { start("MFCOILAC"); }  // BRKEY: integer 0 .. 100 in 5 columns, row 4
};

TEST_F(PercentField, AnswersAreConvertedAndCheckedAgainstTheLimits) {
  struct Case {
    std::string keys;
    int value, status;
    const char* message;
  } cases[] = {
      {"150\r\r42\r", 42, kEditDone, "Max. input value is      100"},
      {"-5\r\r42\r", 42, kEditDone, "Min. input value is        0"},
      {"1 2\r", 12, kEditDone, nullptr},
      {"12a\r\r42\r", 42, kEditDone, "Only integer values will be accepted."},
      {"   \r", 0, kEditDone, nullptr},  // blanks read as 0
      {"\r", 7, kEditNothing, nullptr},
      {"150\r\r\r", 7, kEditNothingNoted, nullptr},
  };
  for (const Case& c : cases) {
    term->output.clear();
    term->type(c.keys);
    int value = 7, t = -1, status = -1;
    mskint("BRKEY", kEditInput, value, 0, t, status);
    EXPECT_EQ(value, c.value) << c.keys;
    EXPECT_EQ(status, c.status) << c.keys;
    if (c.message) {
      EXPECT_NE(term->output.find(c.message), std::string::npos) << c.keys;
    }
    EXPECT_TRUE(term->input.empty()) << c.keys;
  }
}

TEST_F(PercentField, AValueWiderThanTheFieldShowsAsterisks) {
  int value = 123456, t = 0, status = -1;
  // Outside the limits a value is not shown at all; within them but too wide it is starred.
  for (auto& f : ms().fields)
    if (f.name == "BRKEY ") f.int_max = 1000000;
  msk_empty_field_caches();
  mskint("BRKEY", kEditShow, value, 0, t, status);
  EXPECT_EQ(screen_row(4).substr(35, 5), "*****");
}

TEST_F(PercentField, TheLogGetsTheAcceptedAnswerAndAnEmptyOneOnlyWithoutAMessage) {
  test::ScratchDir dir;
  ms().log_dir = dir.path().string() + "/";
  term->type("t\r");
  mskopen_wlog();
  int value = 7, t = -1, status = -1;
  term->type("\r");
  mskint("BRKEY", kEditInput, value, 0, t, status);
  term->type("\t\r\r");  // TAB: "Illegal input.", then an empty answer
  mskint("BRKEY", kEditInput, value, 0, t, status);
  EXPECT_EQ(status, kEditNothingNoted);
  term->type("55\x1b[B");
  mskint("BRKEY", kEditInput, value, 0, t, status);
  mskclose_wlog();
  EXPECT_EQ(test::read_file(dir.file("t.MLO")),
            "MFCOILAC  1 22  1 80\n"
            "  BRKEY         7 <RETURN>    1\n"
            "  BRKEY        55 <DOWN>      0\n");
}

TEST_F(MaskScreen, RealsShowInTheMiddleOrAsWholeNumbers) {
  // VECPOT: a real field of 10 columns at row 6, column 24, format G10.4.
  struct Case {
    float value;
    bool whole;
    const char* shown;
  } cases[] = {{0.0f, false, "     0.0  "}, {50.0003f, true, "       50 "}, {50.0003f, false, " 50.00    "}};
  for (const Case& c : cases) {
    float v = c.value;
    int t = 0, status = -1;
    if (c.whole) mskreal_n("VECPOT", kEditShow, v, 0, t, status);
    else mskreal("VECPOT", kEditShow, v, 0, t, status);
    EXPECT_EQ(screen_row(6).substr(23, 10), c.shown) << c.value;
    EXPECT_EQ(status, kEditDone);
  }
}

TEST_F(MaskScreen, AFormatWithoutItsLeadingZeroGetsItInFront) {
  // VECPOT with a format that leaves no room for the zero before the point: ".50".
  MskState& s = ms();
  for (MaskField& f : s.fields)
    if (f.name == "VECPOT") f.real_format = "F3.2  ";
  struct Case {
    float value;
    bool whole;
    const char* shown;
  } cases[] = {{0.5f, false, "0.50      "}, {0.5f, true, ".50       "}};
  for (const Case& c : cases) {
    float v = c.value;
    int t = 0, status = -1;
    if (c.whole) mskreal_n("VECPOT", kEditShow, v, 0, t, status);
    else mskreal("VECPOT", kEditShow, v, 0, t, status);
    EXPECT_EQ(screen_row(6).substr(23, 10), c.shown) << c.value << (c.whole ? " whole" : "");
  }
}

class AnswerField : public test::MaskScreen {
 protected:
  void SetUp() override { start("MFMENU"); }  // YN: one character of "YJN" at row 22, column 58
};

TEST_F(AnswerField, OneCharacterOfTheSetLowerCaseTakenAsUpper) {
  char value = 'N';
  int t = -1, status = -1;
  term->type("y\r");
  mskbyte("YN", kEditInput, value, 0, t, status);
  EXPECT_EQ(value, 'Y');
  EXPECT_EQ(status, kEditDone);
  term->type("x\r\rj\r");
  mskbyte("YN", kEditInput, value, 0, t, status);
  EXPECT_NE(term->output.find("Only  \\\"YJN         \\\" will be accepted."), std::string::npos);
  EXPECT_EQ(value, 'J');
  value = 'Q';  // not of the set: not shown
  mskbyte("YN", kEditShow, value, 0, t, status);
  EXPECT_EQ(screen_row(22)[57], 'J');
}

TEST_F(PercentField, EditingInPlaceRefusesADisplayOnlyField) {
  // BRNAME: text of 10 columns at row 4, column 11.
  std::string text = "coil      ";
  int t = -1, unchanged = -1;
  term->type("\x05x\r");  // Ctrl-E to the end, then a letter
  mskedit_text("BRNAME", 0, 1, text, t, unchanged);
  EXPECT_EQ(unchanged, 0);
  EXPECT_EQ(text, "coilx     ");
  for (auto& f : ms().fields)
    if (f.name == "BRNAME") f.display_only = 1;
  msk_empty_field_caches();
  term->type(" ");
  mskedit_text("BRNAME", 0, 1, text, t, unchanged);
  EXPECT_EQ(unchanged, 2);
  EXPECT_NE(term->output.find("No input allowed."), std::string::npos);
  term->type(" ");
  mskedit_text("NOSUCH", 0, 1, text, t, unchanged);
  EXPECT_EQ(unchanged, 2);
}

}  // namespace
}  // namespace typed_editors_test
}  // namespace quelm::msk
