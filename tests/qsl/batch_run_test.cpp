// The program run in batch mode on scripts, through the binary.
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace quelm::test {
namespace {

// What one run leaves behind. The log or journal is an empty string when the program wrote no such
// file.
struct BatchRun {
  RunResult result;
  std::string log;
  std::string journal;
};

// Stores the script as job.qsl, runs the program in the directory and collects its files. The
// arguments must name job.qsl themselves, which lets a test put options before or after it. The
// caller owns the directory, so a second call with the same one finds the files of the first.
BatchRun run_script(ScratchDir& dir, const std::string& script, std::vector<std::string> args) {
  write_file(dir.file("job.qsl"), script);
  BatchRun run;
  run.result = run_quelm(args, dir.path().string());
  // With an error code the existence check does not throw, and a file that is absent is skipped
  // instead of read.
  std::error_code ec;
  if (std::filesystem::exists(dir.file("QUELM-QSL.log"), ec)) run.log = read_file(dir.file("QUELM-QSL.log"));
  if (std::filesystem::exists(dir.file("QUELM-QSL.jrn"), ec)) run.journal = read_file(dir.file("QUELM-QSL.jrn"));
  return run;
}

TEST(BatchRun, SuccessfulScriptEndsWithStatusZeroAndLogsItsOutput) {
  ScratchDir dir;
  BatchRun run = run_script(dir, "print('hello from QSL')\n", {"-b", "job.qsl"});
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  // The command line and the output are matched as one string, so nothing may be logged between
  // them.
  EXPECT_NE(run.log.find("QSL...exe \"job.qsl\"\nhello from QSL\n"), std::string::npos);
  EXPECT_NE(run.journal.find("hello from QSL\n"), std::string::npos);
  EXPECT_EQ(run.result.err, "");
}

TEST(BatchRun, ScriptErrorGivesLineLogJournalAndFailureStatus) {
  ScratchDir dir;
  BatchRun run = run_script(dir, "x = 1\nglobal_unit('inch')\nprint('never')\n", {"-b", "job.qsl"});
  EXPECT_NE(run.result.status, 0);
  const std::string report =
      "\nERROR: global_unit(), invalid unit specification string \"inch\"\n\n"
      "       job.qsl line 2 in main chunk\n";
  EXPECT_NE(run.log.find(report), std::string::npos) << run.log;
  EXPECT_NE(run.journal.find(report), std::string::npos);
  EXPECT_EQ(run.log.find("never"), std::string::npos);
  // Standard error has the error in one line, the reason before the place, whole: longer than
  // the 80 characters of a message line, and not cut.
  const std::string line =
      "QSL-ERROR: global_unit(), invalid unit specification string \"inch\" (job.qsl line 2)\n";
  EXPECT_NE(run.result.err.find(line), std::string::npos) << run.result.err;
  // The line has 83 characters and a line end, 84 in all. A full message line with its line end
  // has 81, so a cut one could not match.
  EXPECT_GT(line.size(), 81u);
}

TEST(BatchRun, CommandRefusalStopsTheScriptWithItsNameAndLine) {
  ScratchDir dir;
  BatchRun run = run_script(dir, "x = 1\nrotor_identification()\nprint('never')\n", {"-b", "job.qsl"});
  EXPECT_NE(run.result.status, 0);
  EXPECT_NE(run.log.find("ERROR: Parameter \"rid_ledro.n_kettenleiter\" undefined"),
            std::string::npos)
      << run.log;
  EXPECT_NE(run.log.find("job.qsl line 2"), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("never"), std::string::npos);
  EXPECT_EQ(run.log.find("attempt to call a nil value"), std::string::npos);
}

TEST(BatchRun, FailedScriptWithExitOnErrorStillEndsWithFailureStatus) {
  // The setting is tried as a boolean and as a number, since scripts may write either.
  for (const char* setting : {"true", "1"}) {
    ScratchDir dir;
    BatchRun run = run_script(dir, std::string("exit_on_error = ") + setting + "\nerror('boom')\n",
                              {"-b", "job.qsl"});
    EXPECT_NE(run.result.status, 0) << setting;
    EXPECT_NE(run.log.find("ERROR:job.qsl:2: boom"), std::string::npos) << setting;
  }
}

TEST(BatchRun, ArgumentsAfterTheScriptReachItsArgTableNumbersIncluded) {
  ScratchDir dir;
  // Index 0 is the script, positive indices are what follows it and -1 is the option just before
  // it. Lua's print puts tabs between the values.
  BatchRun run = run_script(dir, "print(arg[0], arg[1], arg[2], arg[3], arg[-1])\n",
                            {"-b", "job.qsl", "5555", "7.5", "name"});
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_NE(run.log.find("job.qsl\t5555\t7.5\tname\t-b\n"), std::string::npos) << run.log;
}

// The script never assigns u: sandbox() has to list the script's own variables and also leave u
// behind, with five values from 101.0 to 105.0.
TEST(BatchRun, UnitOfLengthScalesAndVariablesRoundTrip) {
  ScratchDir dir;
  BatchRun run = run_script(dir,
                            "global_unit('cm')\n"
                            "t = {1.5, 2.5} i = 4 s = 'rotor'\n"
                            "sandbox()\n"
                            "print('u', u[1], u[5], #u)\n",
                            {"-b", "job.qsl"});
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_NE(run.log.find("Global unit of length is 0.01 m\n"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("1:1.5\n2:2.5\n"), std::string::npos);
  EXPECT_NE(run.log.find("i:4 0\n"), std::string::npos);
  EXPECT_NE(run.log.find("s:rotor"), std::string::npos);
  EXPECT_NE(run.log.find("u\t101.0\t105.0\t5\n"), std::string::npos);
}

TEST(BatchRun, UnknownOptionStopsTheProgram) {
  ScratchDir dir;
  BatchRun run = run_script(dir, "print('x')\n", {"-x", "job.qsl"});
  EXPECT_NE(run.result.status, 0);
  EXPECT_NE(run.result.err.find("Unknown parameter:-x"), std::string::npos) << run.result.err;
  // Holds for a log that is absent as well as for an empty one.
  EXPECT_EQ(run.log, "");
}

// The same number is an ordinary argument when it follows the script; only in front of it is it
// taken as a port.
TEST(BatchRun, PortBeforeTheScriptIsRefused) {
  ScratchDir dir;
  BatchRun run = run_script(dir, "print('x')\n", {"-b", "5555", "job.qsl"});
  EXPECT_NE(run.result.status, 0);
  EXPECT_EQ(run.result.err, "ZMQ is not supported in this version\n");
}

TEST(BatchRun, MissingScriptFileFails) {
  ScratchDir dir;
  RunResult result = run_quelm({"-b", "absent.qsl"}, dir.path().string());
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.err.find("QSL-ERROR: Script file \"absent.qsl\" not found."), std::string::npos);
  // The log is read without an existence check: it has to be there even though no script ran.
  EXPECT_NE(read_file(dir.file("QUELM-QSL.log")).find("QSL-ERROR: Script file \"absent.qsl\" not found.\n"),
            std::string::npos);
}

TEST(BatchRun, JournalIsAppendedAndLogRewritten) {
  // Both runs share this directory, otherwise the second would have no earlier journal or log to
  // meet.
  ScratchDir dir;
  run_script(dir, "print('first')\n", {"-b", "job.qsl"});
  BatchRun second = run_script(dir, "print('second')\n", {"-b", "job.qsl"});
  EXPECT_EQ(second.log.find("first"), std::string::npos);
  EXPECT_NE(second.log.find("second"), std::string::npos);
  // A text that is not found gives npos, the largest position, so this fails if the second run
  // dropped the first entry.
  EXPECT_LT(second.journal.find("first"), second.journal.find("second"));
}

TEST(BatchRun, ChdirMovesTheWorkOfTheScript) {
  ScratchDir dir;
  // Nothing here creates the directory out, so chdir has to, and the relative path given to
  // io.open must then resolve below it.
  BatchRun run = run_script(dir, "chdir('out')\nlocal f = io.open('result.txt', 'w') f:write('ok') f:close()\n",
                            {"-b", "job.qsl"});
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_EQ(read_file(dir.file("out/result.txt")), "ok");
}

TEST(BatchRun, ExampleScriptRuns) {
  ScratchDir dir;
  // The script is named by its path in the source tree but runs in the scratch directory, where
  // its log is then read.
  std::string example = std::string(QUELM_SOURCE_DIR) + "/examples/start.qsl";
  RunResult result = run_quelm({"-b", example}, dir.path().string());
  EXPECT_EQ(result.status, 0) << result.err;
  std::string log = read_file(dir.file("QUELM-QSL.log"));
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}

}  // namespace
}  // namespace quelm::test
