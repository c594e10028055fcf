#include "msk/field_editors.h"

#include <gtest/gtest.h>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "mask_fixture.h"
#include "msk/key_input.h"
#include "msk/mask_front.h"

namespace quelm::msk {
namespace {

using test::MaskScreen;

constexpr const char* kRight = "\x1b[C";
constexpr const char* kLeft = "\x1b[D";
constexpr const char* kPf3 = "\x1bOR";
constexpr const char* kPf4 = "\x1bOS";

class QuestionMask : public MaskScreen {
 protected:
  void SetUp() override { start("MFYESNO"); }

  // Edits `text` in a window of `width` cells at row 21 with the keys; returns the result.
  std::string edit(std::string text, int width, const std::string& keys, int start = 1) {
    term->type(keys);
    mskline_edit(21, 3, 0, start, width, text, term_, unchanged_);
    return std::string(trimmed(text));
  }
  int term_ = -1;
  int unchanged_ = -1;
};

TEST_F(QuestionMask, LineEditorKeys) {
  struct Case {
    const char* start;
    int width;
    std::string keys;
    const char* result;
    int term;
  };
  const Case cases[] = {
      {"", 10, "ab\r", "ab", kTermReturn},
      {"xyz", 10, "a\r", "ayz", kTermReturn},                                     // overwrite
      {"ac", 10, std::string(kRight) + "\x01" + "b\r", "abc", kTermReturn},       // insert mode
      {"abcd", 10, std::string(kRight) + kRight + "\x7f\r", "acd", kTermReturn},  // backspace
      {"abcd", 10, std::string(kRight) + kRight + "\x1b[3~x\r", "xbcd", kTermReturn},  // Delete: to the start
      {"ab cd", 10, std::string("\x05") + "\n\r", "ab", kTermReturn},  // LF deletes a word
      {"ab cd", 10, std::string(kRight) + kRight + kRight + "\x15\r", "cd", kTermReturn},  // Ctrl-U
      {"", 3, "abc", "abc", kTermReturn},  // the last cell ends it
      {"ab", 5, "\x05z\r", "abz", kTermReturn},  // Ctrl-E: behind the text
      {"ab", 10, kLeft, "ab", kTermLeft},  // LEFT at the start
      {"ab", 10, "\x1b[B", "ab", kTermDown},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(edit(c.start, c.width, c.keys), c.result) << c.start << " " << c.keys;
    EXPECT_EQ(term_, c.term) << c.start << " " << c.keys;
  }
}

// In a window of the largest width over a work text full to its end, Ctrl-E puts the cursor
// past the text, and a character typed there or an insert reaches the cell after the work
// text: the editing stays within its own text and keeps what was there.
TEST_F(QuestionMask, LineEditorAtTheEndOfAFullWorkText) {
  const std::string full(133, 'a');
  struct Case {
    std::string keys;
    std::string result;
    int term;
  };
  const Case cases[] = {
      {"\x05z", full, kTermReturn},
      {std::string("\x01") + "z\r", "z" + full.substr(0, 132), kTermReturn},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(edit(full, 132, c.keys), c.result) << c.keys;
    EXPECT_EQ(term_, c.term) << c.keys;
  }
}

TEST_F(QuestionMask, LineEditorNotesWhetherAnythingChanged) {
  edit("abc", 10, std::string(kRight) + "\r");
  EXPECT_EQ(unchanged_, 1);
  edit("abc", 10, "\x7f\r");
  EXPECT_EQ(unchanged_, 1) << "a backspace at the first position deletes nothing";
  edit("abc", 10, "x\r");
  EXPECT_EQ(unchanged_, 0);
}

TEST_F(QuestionMask, TextFieldTakesTheTypedTextInItsLength) {
  std::string text = blank_pad("old", 80);
  int key = -1, status = -1;
  term->type("new text\r");
  mskchar("TEXT", kEditInput, text, 0, key, status);
  EXPECT_EQ(status, kEditDone);
  EXPECT_EQ(text.size(), 80u) << "the caller's length";
  EXPECT_EQ(trimmed(text), "new text");
  EXPECT_NE(screen_row(21).find("new text"), std::string::npos);

  term->type("\r");
  mskchar("TEXT", kEditInput, text, 0, key, status);
  EXPECT_EQ(status, kEditNothing);
  EXPECT_EQ(trimmed(text), "new text");
}

// Ctrl-E in a full field goes behind its last cell: a character typed there ends the input
// without taking a cell, the text stays whole.
TEST_F(QuestionMask, CtrlEInAFullTextFieldKeepsItsLastCharacter) {
  const std::string full = std::string(69, 'a') + "b";  // the 70 cells of TEXT
  std::string text = full;
  int key = -1, status = -1;
  term->type("\x05z");
  mskchar("TEXT", kEditInput, text, 0, key, status);
  EXPECT_EQ(key, kTermReturn);
  EXPECT_EQ(text, full);
}

TEST_F(QuestionMask, TextFieldShowsAndClears) {
  std::string text = "shown";
  int key = 0, status = -1;
  mskchar("TEXT", kEditShow, text, 0, key, status);
  EXPECT_EQ(status, kEditDone);
  EXPECT_EQ(screen_row(21).substr(2, 5), "shown");
  mskchar("TEXT", kEditClear, text, 0, key, status);
  EXPECT_EQ(status, kEditDone);
  EXPECT_EQ(screen_row(21).substr(2, 5), "     ");
  EXPECT_EQ(text, "shown");
}

TEST_F(QuestionMask, UnknownFieldsAndWrongTypesAreRefused) {
  std::string text = "x";
  int key = 0, status = 0;
  term->type("\r");
  mskchar("NOSUCH", kEditShow, text, 0, key, status);
  EXPECT_EQ(status, kEditBadField);
  EXPECT_NE(term->output.find("Illegal fieldname NOSUCH."), std::string::npos);
  int choice = 1;
  term->type("\r");
  mskchoice("TEXT", kEditInput, "  a  b", 3, 0, choice, key, status);
  EXPECT_EQ(status, kEditBadField);
  EXPECT_NE(term->output.find("Illegal datatype."), std::string::npos);
}

TEST_F(QuestionMask, ChoiceStepsAndWrapsWithinTheFieldRange) {
  const std::string_view buttons = "    No       Yes    Cancel     OK   ";
  struct Case {
    int start;
    std::string keys;
    int chosen;
    int status;
  };
  const Case cases[] = {
      {3, std::string(kPf4) + kPf4 + kPf4 + "\r", 3, kEditDone},  // 1, 2, 3
      {1, std::string(kPf3) + "\r", 3, kEditDone},
      {1, " \r", 2, kEditDone},
      {2, "\r", 2, kEditNothing},
      {2, "x\r", 2, kEditNothing},
  };
  for (const Case& c : cases) {
    int choice = c.start, key = -1, status = -1;
    term->type(c.keys);
    mskchoice("YNCANC", kEditInput, buttons, 9, 0, choice, key, status);
    EXPECT_EQ(choice, c.chosen) << c.keys;
    EXPECT_EQ(status, c.status) << c.keys;
    EXPECT_EQ(key, kTermReturn);
  }
}

TEST_F(QuestionMask, ChoiceNeverStepsBeyondTheAlternativesGiven) {
  // The field allows four answers; three buttons are given.
  int choice = 3, key = 0, status = 0;
  term->type(std::string(kPf4) + "\r");
  mskchoice("YNCAOK", kEditInput, "  Refine  Unrefine   rotate", 9, 0, choice, key, status);
  EXPECT_EQ(choice, 1);
}

TEST_F(QuestionMask, ChoiceShowsTheChosenAlternative) {
  int choice = 2, key = 0, status = 0;
  mskchoice("YN", kEditShow, "    No       Yes  ", 9, 0, choice, key, status);
  EXPECT_EQ(screen_row(22).substr(61, 9), "    Yes  ");
}

}  // namespace

namespace field_editors_numbers_test {

// The number fields of the SM winding-matrix masks: NLAYER (integer 1 to 2) of MFSMTX, RTURN
// (real, "F10.2") of MFSWIND.
class NumberFields : public test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFBLANK");
    open_mask("MFSMTX", 0);
  }
};

TEST_F(NumberFields, TypedIntegersAreCheckedAgainstTheirLimits) {
  struct Case {
    std::string keys;  // "x" dismisses a message
    int value, status;
    const char* message;
  };
  const Case cases[] = {
      {"2\r", 2, kEditDone, nullptr},
      {"\r", 1, kEditNothing, nullptr},  // nothing typed: the value stays
      // The limit comes right-aligned in eight columns.
      {"3\rx2\r", 2, kEditDone, "Max. input value is        2"},
      {"0\rx1\r", 1, kEditDone, "Min. input value is        1"},
      {"a\rx2\r", 2, kEditDone, "Only integer values will be accepted."},
  };
  for (const Case& c : cases) {
    sent.clear();
    term->type(c.keys);
    int value = 1, t = -1, status = -1;
    mskint("NLAYER", kEditInput, value, 0, t, status);
    EXPECT_EQ(value, c.value) << c.keys;
    EXPECT_EQ(status, c.status) << c.keys;
    if (c.message != nullptr) {
      EXPECT_NE(sent.find(c.message), std::string::npos) << c.keys;
    }
    EXPECT_EQ(screen_row(7).substr(62, 5), "    " + std::to_string(c.value)) << c.keys;
  }
  int value = 0, t = 0, status = 0;
  term->type("x");  // the message of the wrong type
  mskint("TITLE", kEditShow, value, 0, t, status);
  EXPECT_EQ(status, kEditBadField) << "a text field is no integer field";
}

TEST_F(NumberFields, RealsAreShownInTheirFormat) {
  open_mask("MFSWIND", 0);
  float turns = 12.345f;
  int t = 0, status = -1;
  mskreal("RTURN", kEditShow, turns, 0, t, status);
  EXPECT_EQ(status, kEditDisplayOnly);
  EXPECT_EQ(screen_row(11).substr(44, 10), "     12.35");
}

}  // namespace field_editors_numbers_test
}  // namespace quelm::msk
