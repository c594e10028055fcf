/*
 * Puts the main mask on a fake terminal and checks the question dialog and the message texts drawn
 * over it. choice_dialog takes the proposed button in its answer argument and returns the chosen
 * one in the same variable, so each case sets it afresh. Keys are typed before the call because
 * the dialog reads them while it runs. What was shown in passing is looked up in the terminal
 * output, and what remains afterwards in the screen rows.
 */
#include "base/messages.h"
#include "msk/mask_front.h"

#include <gtest/gtest.h>

#include "base/program_state.h"
#include "msk/mask_library.h"
#include "platform/console_screen.h"
#include "support/fake_terminal.h"

namespace quelm {
namespace {

// The main mask on a fake terminal, loaded the way the main routine loads it.
class MainMask : public testing::Test {
 protected:
  void SetUp() override {
    term = test::install_fake_terminal();
    msk::open_mask("MFMENU", 0);
  }
  static std::string row(int r) { return test::screen_row(r); }
  std::shared_ptr<test::FakeTerminalData> term;
};

TEST_F(MainMask, AQuestionProposesWithinItsSetAndReturnsTheChosenButton) {
  struct Case {
    int set;
    int proposed;
    const char* keys;
    int answer;
  };
  // A blank moves to the next button and RETURN takes the current one. With kChoiceNoYes and 2
  // proposed, the first blank wraps to 1 and the second returns to 2, which is Yes. A proposal
  // outside the set falls back to a default, as 7 does to No.
  const Case cases[] = {
      {kChoiceOkCancel, 1, "\r", kAnswerOk},  // outside 3..4: OK is proposed
      {kChoiceOkCancel, 3, "\r", kAnswerCancel},
      {kChoiceNoYesCancel, 2, " \r", kAnswerCancel},
      {kChoiceNoYesCancel, 7, "\r", kAnswerNo},
      {kChoiceNoYes, 2, "  \r", kAnswerYes},  // wraps after Yes
      {-2, 1, "  \r", 3},
      {11, 4, "\r", 1},  // this set always proposes the first button
  };
  for (const Case& c : cases) {
    int answer = c.proposed;
    term->type(c.keys);
    choice_dialog("Question?", c.set, answer);
    EXPECT_EQ(answer, c.answer) << c.set << " " << c.proposed;
  }
}

TEST_F(MainMask, AQuestionShowsItsTextAndButtonsThenTheMaskAgain) {
  // The 75 characters are "Start " and 69 times q. Cut to 70, 64 of the q remain, so finding 65
  // would mean the cut came too late.
  std::string question(75, 'q');
  question.replace(0, 6, "Start ");
  int answer = 1;
  term->type(" \r");
  choice_dialog(question, kChoiceNoYes, answer);
  EXPECT_EQ(answer, kAnswerYes);
  EXPECT_NE(term->output.find("Start " + std::string(64, 'q')), std::string::npos);
  EXPECT_EQ(term->output.find("Start " + std::string(65, 'q')), std::string::npos)
      << "cut to 70 characters";
  EXPECT_NE(term->output.find("    Yes  "), std::string::npos);
  EXPECT_NE(row(21).find("File:"), std::string::npos) << "the main mask is shown again\n"
                                                      << row(21);
  std::string name;
  int placement = -1;
  // The record of the current mask has to survive the dialog as well as the picture, since it
  // tells later code which mask is up.
  msk::get_mask_on_screen(name, placement);
  EXPECT_EQ(name, "MFMENU");
  EXPECT_EQ(placement, 0);
}

TEST_F(MainMask, ButtonTextsOfTheSets) {
  struct Case {
    int set;
    int answer;
    const char* text;
  };
  const Case cases[] = {
      {4, 2, "   Pol J "},      {7, 2, "landscape"},        {8, 2, "existing model"},
      {9, 3, "circle(x,y)   "}, {10, 3, "SE-B-cond      "}, {11, 4, " Count   "},
      {-1, 2, "   ( 2 ) "},     {-4, 4, "    OK   "},       {5, 3, "   rotate"}};
  for (const Case& c : cases) {
    int answer = 1;
    // Button 1 is proposed, so answer 3 takes two blanks. Set -4 expects 4 without any blank, so
    // its count is 4 - 4 = 0.
    std::string keys(static_cast<std::size_t>(c.answer - (c.set == -4 ? 4 : 1)), ' ');
    // Without this a text left from an earlier case could satisfy the search below.
    term->output.clear();
    term->type(keys + "\r");
    choice_dialog("?", c.set, answer);
    EXPECT_EQ(answer, c.answer) << c.set;
    EXPECT_NE(term->output.find(c.text), std::string::npos) << c.set;
  }
}

TEST_F(MainMask, WithoutAConsoleAQuestionAnswersOneAndShowsNothing) {
  msk::msk_set_mode(msk::kRunBatch);
  for (int set : {kChoiceNoYes, kChoiceNoYesCancel, kChoiceOkCancel, kChoiceOkOnly}) {
    // The proposal of 3 must be overwritten. The result is 1 even for kChoiceOkCancel, whose own
    // answers are 3 and 4, so callers have to cope with a 1 from that set.
    int answer = 3;
    term->output.clear();
    choice_dialog("Save file first?", set, answer);
    EXPECT_EQ(answer, 1) << set;
    EXPECT_EQ(term->output, "") << set;
  }
}

TEST_F(MainMask, TextsAreWrittenUpToColumnEightyAndCleared) {
  // From column 10 there are 71 columns up to 80, so 7 of the 78 characters are dropped rather
  // than wrapped to the next row.
  write_mess_at(23, 10, 0, std::string(78, 'a'));
  EXPECT_EQ(row(23).substr(9), std::string(71, 'a'));
  write_mess_at(24, 1, 0, "message row");
  EXPECT_EQ(row(24).substr(0, 11), "message row");
  // A negative third argument takes text away over that many columns, here 80 from column 1.
  write_mess_at(24, 1, -80, "");
  EXPECT_EQ(row(24), std::string(80, ' '));
  write_mess_at(21, 10, 0, "model");
  write_mess_at(21, 10, -5, "");
  EXPECT_EQ(row(21).substr(9, 5), "     ") << "the mask's own text comes back";
}

// A text is written at its whole length: blanks after it clear what stood there, so that a
// progress text under a message of blanks goes and none of its letters is left, first or last.
TEST_F(MainMask, TheBlanksOfATextClearWhatStoodThere) {
  struct Case {
    const char* name;
    std::string text;
    std::string row;
  } cases[] = {
      {"all blanks", std::string(80, ' '), std::string(80, ' ')},
      {"a shorter message", "Color: red" + std::string(70, ' '), "Color: red" + std::string(70, ' ')},
  };
  for (const Case& c : cases) {
    // The progress text covers 29 columns and "Color: red" just 10, so columns 11 to 29 come clean
    // through the trailing blanks alone.
    write_mess_at(23, 1, 9, "Solving system equations.....");
    write_mess_at(23, 1, 1, c.text);
    EXPECT_EQ(row(23), c.row) << c.name;
  }
}

}  // namespace
}  // namespace quelm
