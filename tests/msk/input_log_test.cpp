// Input logs: the byte layout of the lines, recording a menu choice with Ctrl-L, replaying
// field and menu answers, and the replay ending where a line does not fit.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/program_state.h"
#include "io/units/unit_table.h"
#include "mask_fixture.h"
#include "msk/field_editors.h"
#include "msk/input_log.h"
#include "msk/key_input.h"
#include "msk/menus.h"
#include "msk/message_line.h"
#include "msk/msk_state.h"
#include "msk/terminal_services.h"
#include "support/test_support.h"

namespace quelm::msk {
namespace input_log_test {
namespace {

class InputLog : public test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFCOILAC");  // BRKEY 0 .. 100, NTURNS real, BRNAME text, ITURNS integer
    dir.enter();
  }
  MskState& s() { return *state().msk.masks; }
  // Opens a log for writing through the name prompt.
  void record(const std::string& name) {
    s().log_dir = dir.path().string() + "/";
    term->type(name + "\r");
    mskopen_wlog();
    ASSERT_TRUE(s().log_writing);
  }
  std::string closed_log(const std::string& name) {
    mskclose_wlog();
    return test::read_file(dir.file(name));
  }
  void replay(const std::string& name, const std::string& text) {
    test::write_file(dir.file(name), text);
    mskopen_rlog_file(name);
  }
  test::ScratchDir dir;
};

TEST_F(InputLog, LinesAreWrittenInTheirFixedColumns) {
  record("lines");
  mskwrite_int("NTURNS", 12, kTermReturn, 0);
  mskwrite_menu(3, kTermReturn);
  mskwrite_real("NTURNS", 12.5f, kTermPf1, 1);
  mskwrite_char("BRNAME", "abc   ", kTermDown, 0);
  mskwrite_int("BRKEY", 7, -1, -1);
  s().hardcopy_mark = true;
  mskwrite_term(kTermPf1);
  s().overlay_depth = 1;
  mskwrite_int("NTURNS", 12, kTermReturn, 0);
  s().overlay_depth = 0;
  msklog_write("GLOCAT: x");
  EXPECT_EQ(closed_log("lines.MLO"),
            "MFCOILAC  1 22  1 80\n"
            "  NTURNS       12 <RETURN>    0\n"
            "  MENUE:  3 <RETURN> \n"
            "  NTURNS   12.50     <PF1>       1\n"
            "  BRNAME abc    <DOWN>      0\n"
            "  BRKEY         7\n"
            "#  <PF1>    \n"
            "  . NTURNS       12 <RETURN>    0\n"
            "%%GLOCAT: x\n");
  EXPECT_FALSE(s().hardcopy_mark) << "the terminator line paid the mark";
}

TEST_F(InputLog, TheEndOfTheLibraryClosesTheLogBeingWritten) {
  record("last");
  mskwrite_int("NTURNS", 12, kTermReturn, 0);
  const int unit = s().log_unit;
  mskfinit();
  EXPECT_FALSE(s().log_writing);
  EXPECT_FALSE(state().io.units->is_open(unit)) << "the log's unit is given back closed";
  EXPECT_EQ(test::read_file(dir.file("last.MLO")),
            "MFCOILAC  1 22  1 80\n"
            "  NTURNS       12 <RETURN>    0\n");
}

TEST_F(InputLog, CtrlLInAMenuRecordsTheChoiceAndAFieldAnswer) {
  std::vector<int> table;
  mskmenu_display(2, "DEFBR DELBR ", table);
  // Ctrl-L, the log's name, then DOWN and RETURN.
  term->type(std::string("\x0c") + "rec\r" + "\x1b[B\r");
  s().log_dir = dir.path().string() + "/";
  int item = 1, t = -1;
  mskmenu(2, "DEFBR DELBR ", table, 5, 5, item, t);
  EXPECT_EQ(item, 2);
  int value = 5, status = -1;
  term->type("42\r");
  mskint("BRKEY", kEditInput, value, 0, t, status);
  // Ctrl-L again in the menu closes the log before the choice.
  term->type("\x0c\r");
  mskmenu(2, "DEFBR DELBR ", table, 5, 5, item, t);
  EXPECT_FALSE(s().log_writing);
  EXPECT_EQ(test::read_file(dir.file("rec.MLO")),
            "MFCOILAC  1 22  1 80\n"
            "  MENUE:  2 <RETURN> \n"
            "  BRKEY        42 <RETURN>    0\n");
}

TEST_F(InputLog, AReplayAnswersFieldsAndMenusWithoutTheKeyboard) {
  replay("play.MLO",
         "MFCOILAC  1 22  1 80\n"
         "  BRKEY       250 <PF1>       0\n"
         "  MENUE:  2 <PF2>    \n"
         "  BRNAME xyz        <RETURN>    0\n");
  ASSERT_TRUE(s().log_replaying);
  int value = 5, t = -1, status = -1;
  mskint("BRKEY", kEditInput, value, 0, t, status);
  EXPECT_EQ(value, 250) << "played back as it stands, above the field's maximum";
  EXPECT_EQ(t, kTermPf1);
  std::vector<int> table;
  mskmenu_display(2, "DEFBR DELBR ", table);
  int item = 1;
  mskmenu(2, "DEFBR DELBR ", table, 5, 5, item, t);
  EXPECT_EQ(item, 2);
  EXPECT_EQ(t, kTermPf2);
  std::string text(10, ' ');
  mskchar("BRNAME", kEditInput, text, 0, t, status);
  EXPECT_EQ(text, "xyz       ");
  EXPECT_TRUE(term->input.empty());
  // The end of the log ends the replay without a message: the next answer is typed.
  term->type("7\r");
  mskint("BRKEY", kEditInput, value, 0, t, status);
  EXPECT_FALSE(s().log_replaying);
  EXPECT_EQ(value, 7);
}

TEST_F(InputLog, ALineThatDoesNotFitEndsTheReplay) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"  . BRKEY        12 <RETURN>    0", "Error on line:  2 Input conversion error on logfile"},
      {"  ITURNS       12 <RETURN>    0", "Error on line:  2BRKEY  expected - field name mismatch"},
      {"  BRKEY        12 <HOME>      0", " <HOME>    is illegal terminator on logfile"},
  };
  for (const Case& c : cases) {
    replay("bad.MLO", std::string("MFCOILAC  1 22  1 80\n") + c.line + "\n");
    ASSERT_TRUE(s().log_replaying) << c.line;
    term->output.clear();
    // The message waits for a key; then the answer comes from the keyboard.
    term->type(" 9\r");
    int value = 5, t = -1, status = -1;
    mskint("BRKEY", kEditInput, value, 0, t, status);
    EXPECT_NE(term->output.find(c.message), std::string::npos) << c.line;
    EXPECT_NE(term->output.find(" Logfile:bad.MLO"), std::string::npos) << c.line;
    EXPECT_FALSE(s().log_replaying) << c.line;
    EXPECT_EQ(value, 9) << c.line;
  }
}

// A line longer than the bound of every text read ends the replay naming it and the bound, also
// where a reader only looks ahead. Before, a field line so long said "Error on line:  2 Read
// error on logfile", and a look ahead across it stepped back from inside it onto its own start,
// leaving out the line before it.
TEST_F(InputLog, ALineBeyondTheBoundEndsTheReplayNamingIt) {
  const std::string overlong((1u << 20) + 1, ' ');
  const std::string field = "  BRKEY        12 <RETURN>    0\n";
  struct Case {
    std::string lines;
    bool look_ahead;
    int line;
  };
  const Case cases[] = {
      {overlong + "\n", false, 2},
      {field + overlong + "\n", true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    replay("long.MLO", "MFCOILAC  1 22  1 80\n" + c.lines);
    ASSERT_TRUE(s().log_replaying);
    term->output.clear();
    term->type(" 9\r");
    if (c.look_ahead) {
      EXPECT_EQ(msklog_look_ahead("PICKED", 3), "");
    }
    int value = 5, t = -1, status = -1;
    mskint("BRKEY", kEditInput, value, 0, t, status);
    EXPECT_NE(term->output.find("Read error on logfile (line " + std::to_string(c.line) +
                                " of long.MLO is longer than 1048576 characters)"),
              std::string::npos);
    EXPECT_FALSE(s().log_replaying);
    EXPECT_EQ(value, 9);
  }
}

TEST_F(InputLog, AMenuChoiceOutsideTheItemsEndsTheReplay) {
  std::vector<int> table;
  mskmenu_display(2, "DEFBR DELBR ", table);
  replay("menu.MLO", "MFCOILAC  1 22  1 80\n  MENUE:  9 <RETURN> \n");
  term->type(" \x1b[B\r");
  int item = 1, t = -1;
  mskmenu(2, "DEFBR DELBR ", table, 5, 5, item, t);
  EXPECT_NE(term->output.find("Error on line:  2 Input conversion error on logfile"), std::string::npos);
  EXPECT_EQ(item, 2) << "chosen from the keyboard";
}

TEST_F(InputLog, AHeaderOfAnotherMaskEndsTheReplayAndANameWithoutMloIsIgnored) {
  term->type(" ");  // acknowledges the message
  replay("other.MLO", "FSELBOX  5 19 15 61\n");
  EXPECT_NE(term->output.find(": MFCOILAC expected, FSELBOX  given"), std::string::npos);
  EXPECT_FALSE(s().log_replaying);
  test::write_file(dir.file("plain.txt"), "MFCOILAC  1 22  1 80\n");
  mskopen_rlog_file("plain.txt");
  EXPECT_FALSE(s().log_replaying);
}

TEST_F(InputLog, AMarkedLineTakesTheHardcopyAfterTheReplayedValue) {
  static int copies;
  copies = 0;
  msk_set_hardcopy([](int, int, int, int) { ++copies; });
  int value = 5, t = -1, status = -1;
  // "#" replaces the first blank of the prefix: the name stands where it always does.
  replay("mark.MLO", "MFCOILAC  1 22  1 80\n# BRKEY        12 <RETURN>    0\n");
  mskint("BRKEY", kEditInput, value, 0, t, status);
  EXPECT_EQ(value, 12);
  EXPECT_EQ(copies, 1);
  EXPECT_FALSE(s().hardcopy_mark);
}

TEST_F(InputLog, CtrlCDuringAReplayBreaksItOffAtTheNextRead) {
  replay("long.MLO", "MFCOILAC  1 22  1 80\n  BRKEY        12 <RETURN>    0\n");
  msk_break_replay();
  EXPECT_TRUE(s().log_replaying) << "the interrupt only leaves a flag";
  term->type(" 3\r");
  int value = 5, t = -1, status = -1;
  mskint("BRKEY", kEditInput, value, 0, t, status);
  EXPECT_NE(term->output.find("Log-file reading broken by ^C"), std::string::npos);
  EXPECT_EQ(value, 3);
}

// The key that takes a message away: recorded as "%%MSGKEY", and taken from the log in a replay;
// a log recorded without it waits for the keyboard at the message and goes on with its next
// answer.
TEST_F(InputLog, TheKeyOfAMessageIsRecordedAndReplayed) {
  record("keys");
  term->type("\r");
  mskerror_logged(32, " Change element order from 1 to 2");
  mskwrite_int("BRKEY", 12, kTermReturn, 0);
  EXPECT_EQ(closed_log("keys.MLO"),
            "MFCOILAC  1 22  1 80\n"
            "%%MSGKEY\n"
            "  BRKEY        12 <RETURN>    0\n");
  EXPECT_TRUE(term->input.empty());

  struct Case {
    const char* log;
    bool typed;  // the message's key comes from the keyboard
  };
  const Case cases[] = {
      {"MFCOILAC  1 22  1 80\n%%MSGKEY\n  BRKEY        12 <RETURN>    0\n", false},
      {"MFCOILAC  1 22  1 80\n  BRKEY        12 <RETURN>    0\n", true},
  };
  for (const Case& c : cases) {
    replay("play.MLO", c.log);
    ASSERT_TRUE(s().log_replaying);
    term->input.clear();
    if (c.typed) term->type("\r");
    mskerror_logged(32, " Change element order from 1 to 2");
    EXPECT_TRUE(term->input.empty()) << c.log;
    int value = 5, t = -1, status = -1;
    mskint("BRKEY", kEditInput, value, 0, t, status);
    EXPECT_EQ(value, 12) << c.log;
    EXPECT_EQ(s().log_line_count, 2 + (c.typed ? 0 : 1)) << c.log;
    mskclose_rlog();
  }
}

// A choice field may be shown with a value it does not offer: DCCTYP of MFCOILAC offers the
// kinds 1 and 2 of its four alternatives, and a winding of kind 3 (a bar) or 5 (wires fed by a
// voltage, defined by a script) is shown there with its own kind. Kept with RETURN, the kind
// is written into the log, and the replay takes it back; a number the field neither offers nor
// held still ends the replay.
TEST_F(InputLog, AChoiceKeptOutsideTheFieldsRangeIsReplayedAsWritten) {
  constexpr std::string_view kKinds =
      " WIRES & CURRENT  WIRES & FLUX     BAR & CURRENT    BAR & FLUX      ";
  for (const int kind : {3, 5}) {
    SCOPED_TRACE(kind);
    const std::string name = "kept" + std::to_string(kind);
    record(name);
    int choice = kind, t = -1, status = -1;
    term->type("\r");
    mskchoice("DCCTYP", kEditInput, kKinds, 17, 0, choice, t, status);
    ASSERT_EQ(choice, kind);
    const std::string log = closed_log(name + ".MLO");
    ASSERT_NE(log.find("DCCTYP"), std::string::npos) << log;

    replay(name + ".MLO", log);
    ASSERT_TRUE(s().log_replaying);
    term->output.clear();
    term->type(" \r");  // would answer a message and the choice, were the line refused
    int played = kind;  // the same winding shown again
    mskchoice("DCCTYP", kEditInput, kKinds, 17, 0, played, t, status);
    EXPECT_EQ(played, kind);
    EXPECT_EQ(t, kTermReturn);
    EXPECT_EQ(term->output.find("conversion error"), std::string::npos) << term->output;
    EXPECT_EQ(term->input.size(), 2u) << "nothing typed was read";
    term->input.clear();
    mskclose_rlog();
  }

  // The same line replayed over another value: 5 is neither offered nor held.
  replay("other.MLO", "MFCOILAC  1 22  1 80\n  DCCTYP        5 <RETURN>    1\n");
  term->output.clear();
  term->type(" \r");
  int choice = 1, t = -1, status = -1;
  mskchoice("DCCTYP", kEditInput, kKinds, 17, 0, choice, t, status);
  EXPECT_NE(term->output.find("Input conversion error on logfile"), std::string::npos);
  EXPECT_FALSE(s().log_replaying);
  EXPECT_EQ(choice, 1) << "chosen from the keyboard";
}

}  // namespace
}  // namespace input_log_test
}  // namespace quelm::msk
