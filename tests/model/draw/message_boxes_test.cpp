// Message boxes and the input-log readers of the dialogs: the records a box writes, the answers
// a replay gives back, the replay ending at a line of the wrong form, and a box in a script.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/errors.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/draw/log_readers.h"
#include "model/draw/message_boxes.h"
#include "msk/input_log.h"
#include "msk/mask_front.h"
#include "msk/mask_fixture.h"
#include "msk/msk_state.h"
#include "support/test_support.h"

namespace quelm::model {
namespace message_boxes_test {
namespace {

// Receives the errors of the log readers and also the question of a box that is asked without a
// screen, so an empty list means that the log gave the answer.
class KeptMessages : public MessageSink {
 public:
  void write_mess(std::string_view text) override { shown.emplace_back(text); }
  std::vector<std::string> shown;
};

// The mask MFBCON is on screen from the start and its header is the first line of every log
// recorded here.
class MessageBoxes : public ::quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFBCON");
    dir.enter();
    auto sink = std::make_unique<KeptMessages>();
    messages = sink.get();
    state().base.messages = std::move(sink);
  }
  msk::MskState& s() { return *state().msk.masks; }
  // Each log under a name of its own.
  void record() {
    // The directory is set by hand because the log is written there, and recorded() reads it back
    // from the same place.
    s().log_dir = dir.path().string() + "/";
    log_name = "box" + std::to_string(++logs);
    term->type(log_name + "\r");
    msk::mskopen_wlog();
    ASSERT_TRUE(s().log_writing);
  }
  std::string recorded() {
    msk::mskclose_wlog();
    return ::quelm::test::read_file(dir.file(log_name + ".MLO"));
  }
  // A log replayed from its second line on (the first is the header of the mask shown).
  void replay(const std::string& lines) {
    ::quelm::test::write_file(dir.file("play.MLO"), "MFBCON    1 22  1 80\n" + lines);
    msk::mskopen_rlog_file("play.MLO");
    ASSERT_TRUE(s().log_replaying);
  }
  ::quelm::test::ScratchDir dir;
  std::string log_name;
  int logs = 0;
  KeptMessages* messages = nullptr;
};

// With no screen to ask, a box keeps a proposal it can offer: 2 stays 2 for No/Yes, and 3 stays 3
// with Cancel. Otherwise it falls back to 1, as for the OK box with 3 and for kind 5 with 9. The
// kind decides the field name in the record, and -1 gives the same name as 1.
TEST_F(MessageBoxes, AnAnswerIsRecordedAsTheBoxHeaderAndItsFieldLine) {
  struct Case {
    int kind, preset, answer;
    const char* field_line;
  };
  const Case cases[] = {
      {1, 2, 2, "  . . YN            2 <RETURN>    1\n"},
      {-1, 1, 1, "  . . YN            1 <RETURN>    1\n"},
      {4, 3, 1, "  . . OK            1 <RETURN>    1\n"},
      {2, 3, 3, "  . . YNCANC        3 <RETURN>    1\n"},
      {6, 2, 2, "  . . All           2 <RETURN>    1\n"},
      {5, 9, 1, "  . . YN            1 <RETURN>    1\n"},
  };
  for (const Case& c : cases) {
    // A new log for each case, since the whole file is compared.
    record();
    int answer = c.preset;
    message_n(" Save the model ?    ", c.kind, answer);
    EXPECT_EQ(answer, c.answer) << c.kind;
    EXPECT_EQ(recorded(), std::string("MFBCON  1 22  1 80\nMFYESNO  21 22  1 80\n") + c.field_line)
        << c.kind;
  }
}

// The reader goes by the field name and its value; the number of leading dots and the blanks
// before the value do not matter, nor must the terminator be there. Three lines are counted: the
// first header, the header of the box and the answer.
TEST_F(MessageBoxes, AReplayGivesTheLoggedAnswerWhateverTheIndentation) {
  for (const char* line : {"  . . YN            2 <RETURN>    1\n", "  . . . YN      2 <RETURN>    1\n",
                           "  YN 2\n"}) {
    replay(std::string("MFYESNO  21 22  1 80\n") + line);
    int answer = 1;
    message_n(" Delete ?", 1, answer);
    EXPECT_EQ(answer, 2) << line;
    EXPECT_TRUE(messages->shown.empty()) << "nothing asked: " << line;
    EXPECT_EQ(s().log_line_count, 3) << line;
    // Closed here so that the next case starts a replay of its own.
    msk::mskclose_rlog();
  }
}

// A header of another mask shows that log and program have parted. The replay is given up with a
// message naming the line and both masks, and the box is then asked as if no log were running.
TEST_F(MessageBoxes, AHeaderOfAnotherMaskEndsTheReplayAndTheBoxAsks) {
  replay("MFPOSI    1 18 61 80\n  . . YN            2 <RETURN>    1\n");
  int answer = 2;
  message_n(" Delete ?", 1, answer);
  EXPECT_FALSE(s().log_replaying);
  ASSERT_EQ(messages->shown.size(), 2u);
  EXPECT_EQ(messages->shown[0], "LF-Error at line 2 : MFPOSI   instead of MFYESNO            ");
  EXPECT_EQ(messages->shown[1], " Delete ?") << "asked, not taken from the log";
  EXPECT_EQ(answer, 2) << "the proposal of a run without a screen, never 0";
}

// The log stops between the header of the box and its answer. That counts as a normal end: no
// error text appears, and the question is asked with its proposal.
TEST_F(MessageBoxes, TheEndOfTheLogEndsTheReplaySilently) {
  replay("MFYESNO  21 22  1 80\n");
  int answer = 2;
  message_n(" Delete ?", 1, answer);
  EXPECT_FALSE(s().log_replaying);
  ASSERT_EQ(messages->shown.size(), 1u);
  EXPECT_EQ(messages->shown[0], " Delete ?");
  EXPECT_EQ(answer, 2);
}

// A script has nobody to answer, so a box throws its text as an exception, with trailing blanks
// removed and the leading one kept. This holds for a question as well as for a plain OK notice,
// and the box leaves no record in the log.
TEST_F(MessageBoxes, InAScriptABoxEndsItWithItsText) {
  for (int kind : {1, 4}) {
    control().batch_mode = 1;
    record();
    int answer = 1;
    try {
      message_n(" No mesh at pointer location    ", kind, answer);
      ADD_FAILURE() << "no exception";
    } catch (const qsl::QslRuntimeException& e) {
      EXPECT_EQ(e.message(), " No mesh at pointer location");
      EXPECT_EQ(e.type(), "QslRuntimeException");
    }
    // Script mode is switched off again before the next round and before later tests use the same
    // control state.
    control().batch_mode = 0;
    EXPECT_EQ(recorded(), "MFBCON  1 22  1 80\n") << "nothing logged";
  }
}

// The answer is the number of the entry, and the kind fixes which numbers can be reached. Cancel
// and OK are 3 and 4, so for kind 3 a proposal of 1 starts at OK, and a space from 4 wraps to 3.
// With OK alone the space leads back to 4.
TEST_F(MessageBoxes, AChoiceBoxOffersTheEntriesOfItsKindAndGivesTheMaskBack) {
  // The space steps to the next entry that can be chosen, wrapping within them.
  struct Case {
    int kind, preset;
    const char* keys;
    int answer;
    const char* entry_shown;
  };
  const Case cases[] = {
      {1, 7, " \r", 2, "Yes"},        // a proposal outside No/Yes starts at No
      {3, 1, "\r", 4, "OK"},          // Cancel/OK with OK proposed
      {3, 4, " \r", 3, "Cancel"},
      {-4, 2, " \r", 4, "OK"},        // OK alone
      {2, 3, " \r", 1, "No"},         // No/Yes/Cancel wraps
      {5, 1, "  \r", 3, "Count Nds"},
      {8, 0, " \r", 2, "existing m"},  // 14-character entries in the 10-wide field
      {-1, 2, "\r", 2, "( 2 )"},
      {0, 7, "", 7, nullptr},          // no choice: the text alone, the proposal kept
  };
  for (const Case& c : cases) {
    // Cleared so that the texts found below were sent to the terminal by this box. The keys are
    // typed ahead, because the call returns only after its answer.
    sent.clear();
    term->type(c.keys);
    int answer = c.preset;
    choice_box(" Overwrite the existing file ?   ", c.kind, answer);
    EXPECT_EQ(answer, c.answer) << c.kind;
    EXPECT_NE(sent.find("Overwrite the existing file ?"), std::string::npos) << c.kind;
    if (c.entry_shown != nullptr) {
      EXPECT_NE(sent.find(c.entry_shown), std::string::npos) << c.kind;
    }
    std::string name;
    // Starts at -1 so that the 0 expected below must come from the call: the box has given back
    // the mask it covered.
    int placement = -1;
    msk::get_mask_on_screen(name, placement);
    EXPECT_EQ(name, "MFBCON") << c.kind;
    EXPECT_EQ(placement, 0) << c.kind;
  }
}

// The log is written and read by the same box. The proposal is set back to 1 and no keys are
// waiting, so the 2 can come only from the record.
TEST_F(MessageBoxes, AChoiceBoxAnswerReplays) {
  record();
  term->type(" \r");
  int answer = 1;
  choice_box(" Keep the old picture ?", 2, answer);
  ASSERT_EQ(answer, 2);
  // Written as it stands and not through replay(), since it already begins with its header.
  const std::string log = recorded();
  ::quelm::test::write_file(dir.file("again.MLO"), log);
  msk::mskopen_rlog_file("again.MLO");
  ASSERT_TRUE(s().log_replaying);
  answer = 1;
  choice_box(" Keep the old picture ?", 2, answer);
  EXPECT_EQ(answer, 2) << log;
}

// The return value is the former setting, 0, while drawing is on afterwards. During a replay the
// setting is left as it was.
TEST_F(MessageBoxes, GraphicsOnSwitchesDrawingOnExceptInAReplay) {
  grf::view().graphics_on = 0;
  EXPECT_EQ(graphics_on(), 0);
  EXPECT_EQ(grf::view().graphics_on, 1);
  grf::view().graphics_on = 0;
  replay("  MENUE:  5 <RETURN> \n");
  EXPECT_EQ(graphics_on(), 0);
  EXPECT_EQ(grf::view().graphics_on, 0);
}

// Five readers take one line each, in order, which makes 6 lines with the header. The last
// argument is the length of the name: 6 pads "YN" with four blanks, and 3 cuts "ANGLE" to "ANG".
// The real 0.1235E-01 is read as 0.01235.
TEST_F(MessageBoxes, ReadersTakeTheirLinesAndStopAtTheWrongForm) {
  replay(
      "  . . YN            2 <RETURN>    1\n"
      "  . NTURNS  0.1235E-01 <RETURN>    0\n"
      "  . . . MENUE:  5 <RETURN> \n"
      "  . <PF1>    \n"
      "  . ANGLE       12 <RETURN>    0\n");
  std::string name;
  int value = 0;
  read_log_int(name, value, 6);
  EXPECT_EQ(name, "YN    ");
  EXPECT_EQ(value, 2);
  float real = 0;
  read_log_real(name, real, 6);
  EXPECT_EQ(name, "NTURNS");
  EXPECT_FLOAT_EQ(real, 0.01235f);
  int item = 0, terminator = -9;
  read_log_menu(item);
  EXPECT_EQ(item, 5);
  read_log_term(terminator);
  EXPECT_EQ(terminator, msk::msk_terminator_index(" <PF1>    "));
  read_log_int(name, value, 3);
  EXPECT_EQ(name, "ANG");
  EXPECT_EQ(value, 12);
  EXPECT_EQ(s().log_line_count, 6);
  EXPECT_TRUE(messages->shown.empty());
}

// Three ways for a line to be wrong: no two blanks in front, a value that is no number, and no
// value at all. A failed read changes neither the name nor the value, so the caller can go on with
// its proposal.
TEST_F(MessageBoxes, ALineOfTheWrongFormEndsTheReplayAndNamesItsLine) {
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"MFCOILAC  1 22  1 80", "LF-Error at line 2 : MF instead of two blanks"},
      {"  . . YN  abc <RETURN>    1", "LF-Error at line 2 : "},
      {"  . . YN", "LF-Error at line 2 : "},
  };
  for (const Case& c : cases) {
    messages->shown.clear();
    // The second line would be valid, but the replay has ended before it is reached.
    replay(std::string(c.line) + "\n  YN 2\n");
    std::string name = "kept";
    int value = 7;
    read_log_int(name, value, 6);
    EXPECT_FALSE(s().log_replaying) << c.line;
    EXPECT_EQ(name, "kept") << c.line;
    EXPECT_EQ(value, 7) << c.line;
    ASSERT_EQ(messages->shown.size(), 1u) << c.line;
    EXPECT_EQ(messages->shown[0].rfind(c.message, 0), 0u) << messages->shown[0];
    EXPECT_EQ(messages->shown[0].size(), 60u);
  }
  // The text is padded to 60 characters whatever the width of the line number, and names are put
  // in as they stand, with their own trailing blanks.
  EXPECT_EQ(log_error_text(12, "MF", "two blanks"),
            "LF-Error at line 12 : MF instead of two blanks              ");
  EXPECT_EQ(log_error_text(123456, "MF", "two blanks").substr(0, 24), "LF-Error at line 123456 ");
  EXPECT_EQ(log_error_text(7, "MFPOSI  ", "MFYESNO "),
            "LF-Error at line 7 : MFPOSI   instead of MFYESNO            ");
}

// A line longer than the bound of every text read ends the replay naming it and the bound.
// Before, none of it read, it was told as a line without its two blanks: "LF-Error at line 2 :
// instead of two blanks".
TEST_F(MessageBoxes, ALineBeyondTheBoundEndsTheReplayNamingIt) {
  // One character over the bound of 1048576. It consists of blanks, so its beginning would pass as
  // a proper line and its length alone is what ends the replay.
  const std::string overlong((1u << 20) + 1, ' ');
  struct Case {
    std::string lines;
    int line;
  };
  const Case cases[] = {
      {overlong + "\n  YN 2\n", 2},
      {"  YN 2\n" + overlong + "\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    messages->shown.clear();
    replay(c.lines);
    std::string name = "kept";
    int value = 7;
    read_log_int(name, value, 6);
    if (c.line == 3) read_log_int(name, value, 6);
    EXPECT_FALSE(s().log_replaying);
    EXPECT_EQ(value, c.line == 3 ? 2 : 7);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0], "LF-Error at line " + std::to_string(c.line) + " (line " +
                                      std::to_string(c.line) +
                                      " of play.MLO is longer than 1048576 characters)");
  }
}

// Callers may use the readers without first asking whether a replay runs: every argument and the
// line count stay unchanged.
TEST_F(MessageBoxes, WithoutAReplayTheReadersLeaveEverything) {
  std::string name = "kept";
  int value = 7, item = 3, terminator = 4;
  float real = 1.5f;
  const int count = s().log_line_count;
  read_log_mask(name, "MFYESNO ", 8);
  read_log_int(name, value, 6);
  read_log_real(name, real, 6);
  read_log_menu(item);
  read_log_term(terminator);
  EXPECT_EQ(name, "kept");
  EXPECT_EQ(value, 7);
  EXPECT_EQ(item, 3);
  EXPECT_EQ(terminator, 4);
  EXPECT_EQ(real, 1.5f);
  EXPECT_EQ(s().log_line_count, count);
}

}  // namespace
}  // namespace message_boxes_test
}  // namespace quelm::model
