/*
 * Drives the runtime's printing, error reporting, file slots and text helpers, then compares the
 * text that reaches the log, the journal and standard output. Errors are provoked by short scripts
 * written to disk and run, or by lambdas passed to call(), whose result is empty when nothing was
 * raised. Output switches, error flags and the log live in the shared qsl_state(), which the tests
 * change directly. Fatal paths surface as a ProgramExit exception, so a test can still look at the
 * state left behind.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "base/errors.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace {

using OutputTest = QslFixture;

TEST_F(OutputTest, LongTextsAreCutAt255CharactersInTheFiles) {
  // Of the 300 letters, a run of 255 must be found and a run of 256 must not, which pins the cut
  // to exactly 255.
  qsl_printf("%s", std::string(300, 'x').c_str());
  std::string text = log();
  EXPECT_NE(text.find(std::string(255, 'x')), std::string::npos);
  EXPECT_EQ(text.find(std::string(256, 'x')), std::string::npos);
  EXPECT_NE(journal().find(std::string(255, 'x')), std::string::npos);
}

TEST_F(OutputTest, PrintSwitchSilencesPrintButNotOutput) {
  qsl_state().print_switch = 0;
  qsl_print("quiet-print");
  qsl_printf("quiet-%s", "printf");
  // qsl_output does not obey the switch, so its text reaches the log even while both print
  // routines are silent.
  qsl_output("routed-anyway");
  EXPECT_EQ(log().find("quiet-"), std::string::npos);
  EXPECT_NE(log().find("routed-anyway"), std::string::npos);
}

TEST_F(OutputTest, StandardOutputOnlyWithItsBit) {
  testing::internal::CaptureStdout();
  // Printed before the bit is set, so the exact comparison below fails if this text leaks to
  // standard output.
  qsl_print("not-on-stdout");
  qsl_state().output_flags |= kOutStdout;
  qsl_print("on-stdout");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "on-stdout");
}

TEST_F(OutputTest, CommandErrorReportsLineAndFunctionAndFillsTheSummary) {
  quelm::test::write_file(file("test.qsl"), "x = 1\n\nfunction f()\n  global_unit('inch')\nend\nf()\n");
  std::vector<std::string> args = {"quelm", "test.qsl"};
  EXPECT_EQ(qsl_run_script(qsl_state().context, "test.qsl", args), 1);
  std::string text = log();
  EXPECT_NE(text.find("\nERROR: global_unit(), invalid unit specification string \"inch\"\n"
                      "\n       test.qsl line 4 in function `f'"
                      "\n       test.qsl line 6 in main chunk\n"),
            std::string::npos)
      << text;
  // The summary is a single line: the levels follow each other without a separator, and the
  // message comes after the last one.
  EXPECT_EQ(qsl_state().error_summary,
            "QSL-ERROR: test.qsl line 4test.qsl line 6, global_unit(), invalid unit specification string \"inch\"\n");
  EXPECT_EQ(qsl_state().error_flag, 1);
  EXPECT_EQ(qsl_state().exit_request, 0);
  // The run frame prints no second report for an error the command reported itself.
  EXPECT_EQ(text.find("ERROR:invalid"), std::string::npos);
  EXPECT_NE(journal().find("test.qsl line 6 in main chunk"), std::string::npos);
}

TEST_F(OutputTest, DeepTracebackListsElevenThenTheLastTen) {
  // The parentheses around the recursive call prevent a Lua tail call, so each level keeps its
  // stack frame. Counting n from 28 down to 0 gives 29 frames, and the main chunk makes 30. Eleven
  // plus ten are listed, and the nine between them shrink to the line of dots.
  quelm::test::write_file(file("deep.qsl"),
                          "local function down(n)\n  if n == 0 then global_unit('inch') end\n"
                          "  return (down(n - 1))\nend\ndown(28)\n");
  EXPECT_EQ(qsl_run_script(qsl_state().context, "deep.qsl", {"quelm"}), 1);
  std::string text = log();
  std::size_t levels = 0;
  // The leading newline counts a level once per printed line; the line of dots carries no script
  // name and is left out of the 21.
  for (std::size_t p = text.find("\n       deep.qsl"); p != std::string::npos;
       p = text.find("\n       deep.qsl", p + 1))
    ++levels;
  EXPECT_EQ(levels, 21u);
  EXPECT_NE(text.find("\n       ...\n       deep.qsl"), std::string::npos);
}

TEST_F(OutputTest, ExitOnErrorTrueSetsTheExitRequestInsteadOfTheErrorFlag) {
  struct Case {
    const char* setting;
    int exit_request;
    int error_flag;
  };
  // Only the boolean true counts; the number 1 leaves the switch off. The run that the error
  // ends sets the flags, as the error reaches it.
  const Case cases[] = {{"true", 1, 0}, {"1", 0, 1}, {"false", 0, 1}};
  for (const Case& c : cases) {
    // Both flags outlive a run, so they are cleared here to keep one case from deciding the next.
    qsl_state().error_flag = 0;
    qsl_state().exit_request = 0;
    quelm::test::write_file(file("eoe.qsl"), std::string("exit_on_error = ") + c.setting +
                                                 "\nglobal_unit('inch')\n");
    EXPECT_EQ(qsl_run_script(qsl_state().context, "eoe.qsl", {"quelm"}), 1) << c.setting;
    EXPECT_EQ(qsl_state().exit_request, c.exit_request) << c.setting;
    EXPECT_EQ(qsl_state().error_flag, c.error_flag) << c.setting;
  }
}

// A script error that the script catches is the script's business: the run goes on and ends
// well, with neither flag set, whatever exit_on_error says.
TEST_F(OutputTest, ACaughtErrorSetsNeitherFlag) {
  for (const char* setting : {"true", "false"}) {
    qsl_state().error_flag = 0;
    qsl_state().exit_request = 0;
    // The same faulty call as in an uncaught error, but pcall takes the error before it can reach
    // the run.
    quelm::test::write_file(file("caught.qsl"), std::string("exit_on_error = ") + setting +
                                                    "\npcall(global_unit, 'inch')\n");
    EXPECT_EQ(qsl_run_script(qsl_state().context, "caught.qsl", {"quelm"}), 0) << setting;
    EXPECT_EQ(qsl_state().exit_request, 0) << setting;
    EXPECT_EQ(qsl_state().error_flag, 0) << setting;
    EXPECT_FALSE(qsl_state().last_run_failed) << setting;
  }
}

TEST_F(OutputTest, MessagesOfRoutinesAreLimitedTo254Characters) {
  // One character over the limit: the text is replaced by a message about its length, and the
  // command still ends with an error.
  EXPECT_TRUE(command_error(call([] { qsl_error_f(std::string(255, 'e')); })));
  EXPECT_NE(log().find("ERROR: L_ERROR: Maximum error message length exceeded."), std::string::npos);
  EXPECT_TRUE(command_error(call([] { qsl_error_f(std::string(254, 'f')); })));
  // Only 248 of the 254 letters are required; with the seven characters of "ERROR: " that makes
  // 255.
  EXPECT_NE(log().find("ERROR: " + std::string(248, 'f')), std::string::npos);
  // An overlong warning is raised as an error, whereas the short one below returns normally and is
  // merely printed.
  EXPECT_TRUE(command_error(call([] { qsl_warning_f(std::string(255, 'w')); })));
  EXPECT_NE(log().find("L_WARNING: Maximum error message length exceeded."), std::string::npos);
  EXPECT_EQ(call([] { qsl_warning_f("mind the gap"); }), "");
  EXPECT_NE(log().find("\nWARNING: mind the gap\n"), std::string::npos);
}

TEST_F(OutputTest, WarningAndHintGoToStandardOutputAndTheFiles) {
  testing::internal::CaptureStdout();
  // No output bit is set here, yet the text is expected on standard output: warnings and hints do
  // not depend on the bit that plain prints need.
  qsl_warning_print("careful");
  qsl_hint("try this");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "\nWARNING: careful\n\nHINT: try this\n");
  EXPECT_NE(log().find("\nWARNING: careful\n\nHINT: try this\n"), std::string::npos);
}

TEST_F(OutputTest, FatalErrorReportsAndEndsTheProgramWithAFailureStatus) {
  testing::internal::CaptureStdout();
  try {
    // The call must leave by exception; if it came back, the next line would fail the test.
    qsl_fatal("read_node: no valid node");
    FAIL() << "qsl_fatal returned";
  } catch (const ProgramExit& e) {
    EXPECT_NE(e.status(), 0);
  }
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "\nERROR: read_node: no valid node\n");
  EXPECT_FALSE(qsl_state().log.is_open());  // the log and journal were closed
}

TEST_F(OutputTest, FileSlotsReportMisuse) {
  io::CheckedFile slot;
  // Here -1 is the success result of both fopen2 and fclose2; misuse ends in ProgramExit instead
  // of another return value.
  EXPECT_EQ(fopen2(slot, file("a.txt"), io::CheckedFile::Mode::Replace), -1);
  testing::internal::CaptureStdout();
  EXPECT_THROW(fopen2(slot, file("b.txt"), io::CheckedFile::Mode::Replace), ProgramExit);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("fopen2: File is already opened."),
            std::string::npos);
  // The refused second open must leave the slot as it was, still holding the first file under its
  // first name.
  EXPECT_TRUE(slot.is_open());
  EXPECT_EQ(slot.name(), file("a.txt"));
  EXPECT_EQ(fclose2(slot), -1);
  EXPECT_FALSE(slot.is_open());
  // Reading the captured text ended the earlier capture, so a new one has to be started for the
  // second message.
  testing::internal::CaptureStdout();
  EXPECT_THROW(fclose2(slot), ProgramExit);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("fclose2: File is not opened."),
            std::string::npos);
}

TEST_F(OutputTest, UnopenableFileEndsTheProgram) {
  io::CheckedFile slot;
  testing::internal::CaptureStdout();
  // Replace may create a file but not the folder above it, so the open fails and the message
  // quotes the full path.
  EXPECT_THROW(fopen2(slot, file("missing-dir/x.txt"), io::CheckedFile::Mode::Replace), ProgramExit);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("fopen2: File \"" + file("missing-dir/x.txt") + "\" cannot be opened (error 2)."),
            std::string::npos);
}

TEST_F(OutputTest, InteractivePromptContinuesUnlessTheAnswerHoldsAnE) {
  qsl_state().output_flags |= kOutStdout | kOutInteractive;
  testing::internal::CaptureStdout();
  std::istringstream answers("c\n");
  // The prompt reads std::cin, so its buffer is exchanged for prepared answers. Setting a buffer
  // also clears the stream's state, so an end of input met in one answer does not carry over to
  // the next.
  auto* old = std::cin.rdbuf(answers.rdbuf());
  EXPECT_NO_THROW(qsl_error_exit("go on"));
  std::istringstream end("end\n");
  std::cin.rdbuf(end.rdbuf());
  EXPECT_THROW(qsl_error_exit("stop"), ProgramExit);
  // An input that ends without any answer counts as a wish to end, so an unattended run cannot
  // loop at the prompt.
  std::istringstream nothing("");
  std::cin.rdbuf(nothing.rdbuf());
  EXPECT_THROW(qsl_error_exit("no answer"), ProgramExit);
  // Must happen before the local streams are destroyed, or std::cin would keep a dangling buffer
  // for later tests.
  std::cin.rdbuf(old);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("(c: Continue, e: End)? "), std::string::npos);
}

TEST(OutputHelpers, ElapsedTimeTexts) {
  struct Case {
    long long seconds;
    const char* text;
  };
  // The texts are seven characters wide and show at most the two largest units. 90061 seconds are
  // 1 day, 1 hour, 1 minute and 1 second, of which only the day and hour appear; a negative time
  // gives a question mark.
  const Case cases[] = {{-1, "      ?"}, {0, "     0s"}, {59, "    59s"}, {61, " 1m  1s"},
                        {3600, " 1h  0m"}, {90061, " 1d  1h"}};
  for (const Case& c : cases) EXPECT_EQ(qsl_elapsed_text(c.seconds), c.text) << c.seconds;
}

TEST(OutputHelpers, PadAndTrimFields) {
  std::string empty;
  EXPECT_EQ(qsl_str_pad(empty, 5), 5);
  EXPECT_EQ(empty, "     ");
  std::string inner = "ab  c";
  // The result is the zero-based index of the last nonblank character: 4 for "ab  c", 1 for "ab
  // " and -1 when there is none. Blanks inside the text stay.
  EXPECT_EQ(qsl_str_trim(inner, 5), 4);
  EXPECT_EQ(inner, "ab  c");
  std::string trailing = "ab   ";
  EXPECT_EQ(qsl_str_trim(trailing, 5), 1);
  EXPECT_EQ(trailing, "ab");
  std::string blanks = "   ";
  EXPECT_EQ(qsl_str_trim(blanks, 3), -1);
  // Only the part from the last dot goes, so a name with inner dots keeps them.
  std::string name = "motor.v1.I7";
  qsl_strip_extension(name);
  EXPECT_EQ(name, "motor.v1");
}

TEST(OutputHelpers, FieldsOfALine) {
  int i = 0;
  double d = 0;
  std::string t;
  // Fields count from 1, and the semicolon with the blank after it separates only once, so field 2
  // is 34. A found field returns -1.
  EXPECT_EQ(qsl_field_int(i, "12; 34\t56\n78", 2), -1);
  EXPECT_EQ(i, 34);
  EXPECT_EQ(qsl_field_double(d, "1 2.5e3", 2), -1);
  EXPECT_EQ(d, 2500.0);
  // The line break ends the search: the 3 belongs to the next line, so field 3 is missing and the
  // result is 0.
  EXPECT_EQ(qsl_field_int(i, "1 2\n3", 3), 0);
  // The text starts at field 2 and runs to the given end character, keeping the blank inside it.
  EXPECT_EQ(qsl_field_text(t, "key  some text; rest", 2, ';'), -1);
  EXPECT_EQ(t, "some text");
  // The second time is earlier on the clock, so it is taken as the next day: 60 seconds to
  // midnight plus 60 after it.
  EXPECT_EQ(qsl_time_diff("23:59:00", "0:01:00"), 120);
}

TEST_F(OutputTest, BoxTopEdgeInTheLog) {
  // Width 5 gives two corners and three dashes. Nothing is printed between the calls for the two
  // side borders, so the bars touch.
  qsl_box_line(1, 5);
  qsl_box_line(2, 5);
  qsl_box_line(3, 5);
  qsl_box_line(5, 5);
  EXPECT_NE(log().find("+---+\n||\n+---+\n"), std::string::npos);
}

}  // namespace
}  // namespace quelm::qsl::test
