#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <new>
#include <string>

#include "base/errors.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/work_control.h"
#include "base/startup_state.h"
#include "base/control_state.h"
#include "platform/mq_front.h"
#include "qsl/runtime/qsl_raise.h"
#include "qsl/runtime/qsl_commands.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace {

using RunTest = QslFixture;

int throwing_command(lua_State*) { throw_exception(10, "question while a script runs"); }
int integrity_command(lua_State*) { QUELM_THROW(DataStructureError, "duplicated key"); }
// Work that asks for memory it does not get, inside the stages a field solution names.
int short_of_memory_command(lua_State*) {
  const WorkStage work("field solution");
  const WorkStage pass("pass 2, solution of the equations");
  throw std::bad_alloc();
}
int short_of_memory_outside_stages(lua_State*) { throw std::bad_alloc(); }

// Registers the command under its name, as the command table does.
void register_named(lua_State* L, const char* name, lua_CFunction guarded) {
  lua_pushstring(L, name);
  lua_pushcclosure(L, guarded, 1);
  lua_setglobal(L, name);
}
int problem_type_command(lua_State*) {
  state().base.control->problem_type = 3;
  return 0;
}

TEST_F(RunTest, MissingScriptFileIsReportedWithoutARun) {
  std::string summary;
  int error_flag = 0;
  EXPECT_EQ(qsl_start(quelm::blank_pad("absent.qsl", 1023), summary, error_flag), 1);
  EXPECT_EQ(error_flag, 1);
  EXPECT_EQ(summary, quelm::blank_pad("QSL-ERROR: Script file \"absent.qsl\" not found.\n", 68));
  EXPECT_EQ(log().find("Start:"), std::string::npos);
  EXPECT_NE(log().find("QSL...init\nQSL-ERROR: Script file \"absent.qsl\" not found.\n"),
            std::string::npos);
}

TEST_F(RunTest, SuccessfulRunPrintsItsFrameLines) {
  quelm::test::write_file(file("ok.qsl"), "print('inside')\n");
  state().base.startup->arg_list = {"quelm", "ok.qsl"};
  std::string summary;
  int error_flag = 1;
  EXPECT_EQ(qsl_start("ok.qsl", summary, error_flag), 0);
  EXPECT_EQ(error_flag, 0);
  EXPECT_EQ(summary, std::string(68, ' '));
  std::string text = log();
  std::size_t start = text.find("\nStart: "), exe = text.find("QSL...exe \"ok.qsl\"\ninside\n"),
              halt = text.find("QSL...halt\n\nStop: "), elapsed = text.find("Elapsed time: ");
  EXPECT_LT(start, exe);
  EXPECT_LT(exe, halt);
  EXPECT_LT(halt, elapsed);
  ASSERT_NE(elapsed, std::string::npos);
  // The whole seconds between the clock readings of the start and the stop: 0, or 1 where
  // the short run crossed the turn of a second.
  const std::string seconds = text.substr(elapsed, text.find('\n', elapsed) - elapsed);
  EXPECT_TRUE(seconds == "Elapsed time:      0s" || seconds == "Elapsed time:      1s") << seconds;
  EXPECT_EQ(text.compare(text.find('\n', elapsed), 2, "\n\n"), 0);
  EXPECT_FALSE(qsl_state().last_run_failed);
  EXPECT_EQ(state().base.startup->run_date_text.size(), 10u);
}

TEST_F(RunTest, ArgTableIndexesFromTheScript) {
  quelm::test::write_file(file("a.qsl"), "r = {arg[-2], arg[-1], arg[0], arg[1], arg[2]}\n");
  EXPECT_EQ(qsl_run_script(qsl_state().context, "a.qsl", {"quelm", "x", "a.qsl", "5", "b"}), 0);
  EXPECT_EQ(eval("table.concat(r, ',')"), "quelm,x,a.qsl,5,b");
}

TEST_F(RunTest, AScriptNotAmongTheArgumentsHasItsOwnPathAsArgZero) {
  // A script chosen in the file menu or run from the command line: the program's arguments
  // stand before it, so that arg[0] leads to the files beside the script.
  quelm::test::write_file(file("a.qsl"), "r = {arg[-3], arg[-2], arg[-1], arg[0]}\nn = #arg\n");
  EXPECT_EQ(qsl_run_script(qsl_state().context, file("a.qsl"), {"quelm", "a.qsl", "c"}), 0);
  EXPECT_EQ(eval("table.concat(r, ',')"), "quelm,a.qsl,c," + file("a.qsl"));
  EXPECT_EQ(eval("tostring(n)"), "0");
}

TEST_F(RunTest, ExitOnEndAcceptsOnlyTheBooleanTrue) {
  struct Case {
    const char* script;
    int exit_request;
  };
  const Case cases[] = {{"exit_on_end = 0", 0}, {"exit_on_end = 'yes'", 0},
                        {"exit_on_end = 1", 0}, {"exit_on_end = true", 1},
                        {"exit_on_end = true error('x')", 1}};
  for (const Case& c : cases) {
    qsl_state().exit_request = 0;
    quelm::test::write_file(file("e.qsl"), c.script);
    qsl_run_script(qsl_state().context, "e.qsl", {"quelm"});
    EXPECT_EQ(qsl_state().exit_request, c.exit_request) << c.script;
  }
}

TEST_F(RunTest, ExitRequestClosesTheContextAfterTheRun) {
  quelm::test::write_file(file("end.qsl"), "exit_on_end = true kept = 1\n");
  std::string summary;
  int error_flag = 0;
  qsl_start("end.qsl", summary, error_flag);
  EXPECT_FALSE(qsl_state().context.created);
  EXPECT_EQ(qsl_state().context.L, nullptr);
}

TEST_F(RunTest, SyntaxErrorIsPrintedAfterErrorAndBecomesTheSummary) {
  quelm::test::write_file(file("bad.qsl"), "x = = 1\n");
  EXPECT_EQ(qsl_run_script(qsl_state().context, "bad.qsl", {"quelm"}), 1);
  EXPECT_NE(log().find("\nERROR:bad.qsl:1: unexpected symbol near '='\n"), std::string::npos);
  EXPECT_EQ(qsl_state().error_summary, "QSL-ERROR: bad.qsl:1: unexpected symbol near '='");
  EXPECT_EQ(qsl_state().error_flag, 1);
  EXPECT_TRUE(qsl_state().last_run_failed);
}

TEST_F(RunTest, ScriptRuntimeErrorWithExitOnErrorKeepsTheErrorFlag) {
  quelm::test::write_file(file("rt.qsl"), "exit_on_error = true\nlocal t = nil\nprint(t.x)\n");
  std::string summary;
  int error_flag = 0;
  qsl_start("rt.qsl", summary, error_flag);
  EXPECT_EQ(error_flag, 0);
  EXPECT_EQ(summary.substr(0, 24), "QSL-ERROR: rt.qsl:3: att");
  EXPECT_EQ(summary.size(), 68u);
  EXPECT_TRUE(qsl_state().last_run_failed);
  EXPECT_FALSE(qsl_state().context.created);
}

TEST_F(RunTest, ExceptionOfACommandEndsTheRunEvenWhenTheScriptCatchesIt) {
  lua_register(L, "ask", qsl_guarded<throwing_command>);
  quelm::test::write_file(file("ex.qsl"), "local ok = pcall(ask)\nafter = 1\nprint('went on')\n");
  EXPECT_EQ(qsl_run_script(qsl_state().context, "ex.qsl", {"quelm"}), 1);
  std::string text = log();
  EXPECT_NE(text.find("Qsl Exception: question while a script runs\n"), std::string::npos);
  EXPECT_EQ(text.find("ERROR:"), std::string::npos);
  EXPECT_EQ(qsl_state().error_summary, "QSL-ERROR: question while a script runs");
  EXPECT_EQ(qsl_state().error_flag, 1);
  // Commands after the exception end at once.
  lua_register(L, "ask2", qsl_guarded<throwing_command>);
  quelm::test::write_file(file("ex2.qsl"), "pcall(ask2)\nglobal_unit('m')\n");
  qsl_run_script(qsl_state().context, "ex2.qsl", {"quelm"});
  EXPECT_EQ(qsl_state().unit_of_length, 0.001);
}

// The script that catches a command's error reads the command's message; an exception of the
// program still ends the run after the script.
TEST_F(RunTest, ACaughtErrorHandsTheCommandsMessageToTheScript) {
  lua_register(L, "ask", qsl_guarded<throwing_command>);
  quelm::test::write_file(file("msg.qsl"),
                          "local ok, e = pcall(global_unit, 'inch')\nunit_error = e\n"
                          "ok, e = pcall(ask)\nask_error = e\n");
  EXPECT_EQ(qsl_run_script(qsl_state().context, "msg.qsl", {"quelm"}), 1);
  EXPECT_EQ(eval("unit_error"), "global_unit(), invalid unit specification string \"inch\"\n");
  EXPECT_EQ(eval("ask_error"), "question while a script runs");
  EXPECT_EQ(qsl_state().error_summary, "QSL-ERROR: question while a script runs");
}

// The memory a command asks for and does not get is the command's error, naming the stages its
// work had reached: the script catches it as every other and goes on; uncaught, it ends the run
// with its ERROR line. Before, it was an exception past the script ("Qsl Exception:
// std::bad_alloc") that no pcall caught.
TEST_F(RunTest, OutOfMemoryIsTheCommandsErrorWithItsStageThatAScriptCatches) {
  register_named(L, "solve", qsl_guarded<short_of_memory_command>);
  register_named(L, "grow", qsl_guarded<short_of_memory_outside_stages>);
  quelm::test::write_file(file("oom.qsl"), "local ok, e = pcall(solve)\nmemory_error = e\nafter = 1\n");
  EXPECT_EQ(qsl_run_script(qsl_state().context, "oom.qsl", {"quelm"}), 0);
  EXPECT_EQ(eval("memory_error"), "solve(), out of memory in the field solution, pass 2, solution of the equations");
  EXPECT_EQ(eval("after"), "1");
  EXPECT_NE(log().find("\nERROR: solve(), out of memory in the field solution, pass 2, solution of the equations\n"),
            std::string::npos)
      << log();
  quelm::test::write_file(file("oom2.qsl"), "grow()\nnever = 1\n");
  EXPECT_EQ(qsl_run_script(qsl_state().context, "oom2.qsl", {"quelm"}), 1);
  EXPECT_NE(log().find("\nERROR: grow(), out of memory\n"), std::string::npos) << log();
  EXPECT_EQ(log().find("Qsl Exception"), std::string::npos) << log();
  EXPECT_EQ(eval("never"), "nil");
}

TEST_F(RunTest, IntegrityErrorOfTheDatabaseEndsTheProgram) {
  lua_register(L, "broken", qsl_guarded<integrity_command>);
  quelm::test::write_file(file("db.qsl"), "broken()\n");
  EXPECT_THROW(qsl_run_script(qsl_state().context, "db.qsl", {"quelm"}), DataStructureError);
}

TEST_F(RunTest, ProblemTypeIsRestoredAfterTheRun) {
  lua_register(L, "transient", qsl_guarded<problem_type_command>);
  quelm::test::write_file(file("p.qsl"), "transient()\n");
  EXPECT_EQ(qsl_run_script(qsl_state().context, "p.qsl", {"quelm"}), 0);
  EXPECT_EQ(state().base.control->problem_type, 0);
}

// A type the script chose is the script's problem: the menus after the run are its menus.
TEST_F(RunTest, AProblemTypeTheScriptChoseStays) {
  quelm::test::write_file(file("t.qsl"), "state_of_problem('therm_static')\n");
  EXPECT_EQ(qsl_run_script(qsl_state().context, "t.qsl", {"quelm"}), 0);
  EXPECT_EQ(state().base.control->problem_type, 5);
  // A later run that chooses none keeps the type it found, whatever its commands did.
  lua_register(L, "transient", qsl_guarded<problem_type_command>);
  quelm::test::write_file(file("p.qsl"), "transient()\n");
  EXPECT_EQ(qsl_run_script(qsl_state().context, "p.qsl", {"quelm"}), 0);
  EXPECT_EQ(state().base.control->problem_type, 5);
}

TEST_F(RunTest, ContextSurvivesARunWithItsGlobals) {
  quelm::test::write_file(file("g1.qsl"), "survivor = 12\nglobal_unit('cm')\n");
  quelm::test::write_file(file("g2.qsl"), "copy = survivor\n");
  qsl_run_script(qsl_state().context, "g1.qsl", {"quelm"});
  qsl_run_script(qsl_state().context, "g2.qsl", {"quelm"});
  EXPECT_EQ(eval("copy"), "12");
  EXPECT_EQ(qsl_state().unit_of_length, 0.01);
}

TEST_F(RunTest, EmptyNameRunsTheMessageQueueJob) {
  std::string summary;
  int error_flag = 0;
  EXPECT_EQ(qsl_start(std::string(1023, ' '), summary, error_flag), 0);
  std::string text = log();
  std::size_t start = text.find("Start:"), mq = text.find("QSL...read from MQ\nQSL.. DONE\n"),
              halt = text.find("QSL...halt");
  EXPECT_LT(start, mq);
  EXPECT_LT(mq, halt);
  EXPECT_NE(halt, std::string::npos);
  int mode = 0;
  platform::mq_get_mode(mode);
  EXPECT_EQ(mode, 2);
}

TEST_F(RunTest, LogIsRewrittenAndJournalAppendedAtProgramStart) {
  qsl_print("first-run\n");
  qsl_log_close();
  qsl_log_open(1);
  qsl_print("second-run\n");
  EXPECT_EQ(log().find("first-run"), std::string::npos);
  EXPECT_NE(log().find("second-run"), std::string::npos);
  std::string j = journal();
  EXPECT_LT(j.find("first-run"), j.find("second-run"));
  qsl_log_close();
  EXPECT_FALSE(qsl_state().log.is_open());
  EXPECT_FALSE(qsl_state().journal.is_open());
}

// A second program started in the same folder while the first writes its log: before, it
// truncated that log, and the first run's later lines landed inside its text. Now the log of
// the first is left to it and the second writes one of its own, and says which.
TEST(RunStart, ALogThatAnotherRunWritesIsLeftToItAndThisRunWritesItsOwn) {
  quelm::test::ScratchDir dir;
  dir.enter();
  quelm::test::write_file(dir.file(kLogName), "the other run's results\n");
  const int other = ::open(dir.file(kLogName).c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  testing::internal::CaptureStderr();
  qsl_log_open(1);
  const std::string said = testing::internal::GetCapturedStderr();
  const std::string own = "QUELM-QSL-" + std::to_string(::getpid()) + ".log";
  const std::string notice =
      "QUELM-QSL.log is written by another run in this folder: this run's log is " + own + "\n";
  EXPECT_EQ(qsl_state().log_name, own);
  EXPECT_EQ(said, notice);
  qsl_print("this run\n");
  EXPECT_EQ(quelm::test::read_file(dir.file(kLogName)), "the other run's results\n");
  EXPECT_EQ(quelm::test::read_file(dir.file(own)), notice + "this run\n");
  qsl_log_close();
  ::close(other);
  // Once the other run has ended, the log is this program's again.
  qsl_log_open(1);
  EXPECT_EQ(qsl_state().log_name, kLogName);
  qsl_print("next run\n");
  EXPECT_EQ(quelm::test::read_file(dir.file(kLogName)), "next run\n");
  qsl_log_close();
  reset_state();
}

TEST(RunStart, LogThatCannotBeCreatedEndsTheProgram) {
  quelm::test::ScratchDir dir;
  dir.enter();
  std::filesystem::create_directory(dir.path() / kLogName);  // a folder in the log's place
  testing::internal::CaptureStdout();
  EXPECT_THROW(qsl_log_open(1), ProgramExit);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("cannot be opened"), std::string::npos);
  reset_state();
}

}  // namespace
}  // namespace quelm::qsl::test
