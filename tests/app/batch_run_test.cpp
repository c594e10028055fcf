// The program run without a console: options, scripts and the keyboard that is not there.
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace quelm {
namespace {

using test::run_quelm;
using test::ScratchDir;

// Runs the whole program through `run_quelm`, each test in its own scratch directory, and judges
// it by exit status, error text, output and, for scripts that print, the log QUELM-QSL.log. The
// BatchRun tests use the quiet options and settle which arguments belong to the program and which
// to the script, and how errors change the exit status. The PipedRun tests give no option and
// steer the main menu with keys sent as input.
TEST(BatchRun, WithAScriptEndsWithoutWaitingForTheKeyboard) {
  ScratchDir dir;
  test::write_file(dir.file("job.qsl"), "-- nothing\n");
  auto r = run_quelm({"-b", "job.qsl"}, dir.path().string());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.empty()) << "a quiet run draws nothing";
}

// Three RETURN keys are waiting in the input, yet neither option reads them: the first wait for a
// key is a fatal error instead of a menu choice.
TEST(BatchRun, WithoutAScriptNothingAnswersTheMenusAndTheRunEndsWithAnError) {
  ScratchDir dir;
  for (const char* option : {"-b", "-g"}) {
    auto r = run_quelm({option}, dir.path().string(), "\r\r\r");
    EXPECT_NE(r.status, 0) << option;
    EXPECT_NE(r.err.find("FATAL: unexpected terminal input in quiet mode\n"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << option;
  }
}

TEST(BatchRun, AnUnknownOptionStopsBeforeAnyMaskIsShown) {
  ScratchDir dir;
  // The dash decides: "-x.qsl" counts as an option although it ends like a script's name, and so
  // does a dash alone.
  for (const char* option : {"-q", "-x.qsl", "-"}) {
    auto r = run_quelm({"-b", option}, dir.path().string());
    EXPECT_NE(r.status, 0) << option;
    EXPECT_NE(r.err.find(std::string("FATAL: Unknown parameter:") + option + "\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Select Input File"), std::string::npos) << r.err;
  }
}

// These begin like real options but carry extra text, so they must match in full. The script
// job.qsl is never written here; the message about the option shows that the run stopped at the
// option and not at the absent file.
TEST(BatchRun, UnknownOptionsOfTheEntryAreUnknownParameters) {
  ScratchDir dir;
  for (const char* option : {"-lx", "-cx", "--use-direct-solver=1"}) {
    auto r = run_quelm({"-b", option, "job.qsl"}, dir.path().string());
    EXPECT_NE(r.status, 0) << option;
    EXPECT_NE(r.err.find(std::string("Unknown parameter:") + option), std::string::npos) << r.err;
  }
}

// Here -l follows the script and is still read as the program's own option. With nothing after it
// the run reports the absent number, carries on with the script and ends with 0.
TEST(BatchRun, ALogLevelWithoutValueIsReportedAndTheRunGoesOn) {
  ScratchDir dir;
  test::write_file(dir.file("job.qsl"), "-- nothing\n");
  auto r = run_quelm({"-b", "job.qsl", "-l"}, dir.path().string());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find(": Loglevel (integer number) expected.\n"), std::string::npos) << r.err;
}

TEST(BatchRun, ALogLevelTooLargeEndsTheRunAtOnce) {
  ScratchDir dir;
  test::write_file(dir.file("job.qsl"), "print('ran')\n");
  // The value, about 1.0e20, is beyond the largest 64-bit signed number, about 9.2e18, so `strtol`
  // reports a range error. Unlike the absent value, this one ends the run.
  auto r = run_quelm({"-b", "job.qsl", "-l", "99999999999999999999"}, dir.path().string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("strtol: "), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("ran"), std::string::npos);
}

TEST(BatchRun, EntryOptionsAreTakenOutOfTheScriptsArguments) {
  ScratchDir dir;
  test::write_file(dir.file("my job.qsl"), "print('n=' .. #arg .. ' first=' .. arg[1])\n");
  // Of the two arguments after the script, -m is taken out and 42 moves up to `arg[1]`, hence n=1.
  // The blank in the file name checks that the name stays one argument.
  auto r = run_quelm({"-b", "--use-iterative-solver", "my job.qsl", "-m", "42"}, dir.path().string());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(test::read_file(dir.file("QUELM-QSL.log")).find("n=1 first=42"), std::string::npos);
}

TEST(BatchRun, AFailedScriptEndsWithANonZeroStatus) {
  ScratchDir dir;
  // `error` is called outside any `pcall`, so its text must reach the error output.
  test::write_file(dir.file("bad.qsl"), "error('broken')\n");
  auto r = run_quelm({"-b", "bad.qsl"}, dir.path().string());
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("broken"), std::string::npos) << r.out << r.err;
}

TEST(BatchRun, EveryArgumentAfterTheScriptIsTheScripts) {
  ScratchDir dir;
  // The script prints the count and the list of its arguments, so a dropped, added or reordered
  // one shows up in the log.
  test::write_file(dir.file("job.qsl"),
                   "print('n=' .. #arg .. ' args=' .. table.concat(arg, ','))\n");
  // A negative number, what looks like an option of the program and an input log's name.
  auto r = run_quelm({"-b", "job.qsl", "-30", "-b", "-x", "run.MLO", "7"}, dir.path().string());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("Unknown parameter"), std::string::npos) << r.err;
  // Would appear if run.MLO were taken for an input log, as a name of that kind before the script
  // is.
  EXPECT_EQ(r.err.find("cannot open"), std::string::npos) << r.err;
  EXPECT_NE(test::read_file(dir.file("QUELM-QSL.log")).find("n=5 args=-30,-b,-x,run.MLO,7"),
            std::string::npos);
  // Before the script an unknown option still stops the run.
  auto refused = run_quelm({"-b", "-30", "job.qsl"}, dir.path().string());
  EXPECT_NE(refused.status, 0);
  EXPECT_NE(refused.err.find("Unknown parameter:-30"), std::string::npos) << refused.err;
}

// A failed command under pcall hands its message to the script, which goes on; the run ends
// well. An error that nothing catches ends the run with a failure.
TEST(BatchRun, ACaughtCommandErrorIsTheScriptsAndAnUncaughtOneFailsTheRun) {
  ScratchDir dir;
  // Zero field lines is refused by the command, so `pcall` gives false and the message; the last
  // line proves that the script goes on.
  const std::string caught =
      "local ok, e = pcall(field_lines, 'a.svg', 0)\n"
      "print('caught: ' .. tostring(ok) .. ' ' .. e)\n"
      "print('went on')\n";
  test::write_file(dir.file("caught.qsl"), caught);
  auto r = run_quelm({"-b", "caught.qsl"}, dir.path().string());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("QSL-ERROR"), std::string::npos) << r.err;
  const std::string log = test::read_file(dir.file("QUELM-QSL.log"));
  // The failure is logged even though the script caught it, while the error output stays free of
  // QSL-ERROR.
  EXPECT_NE(log.find("\nERROR: field_lines(),  Number of field lines is invalid!\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("caught: false field_lines(),  Number of field lines is invalid!\nwent on\n"),
            std::string::npos)
      << log;

  test::write_file(dir.file("uncaught.qsl"), caught + "field_lines('a.svg', -1)\nprint('not reached')\n");
  auto failed = run_quelm({"-b", "uncaught.qsl"}, dir.path().string());
  EXPECT_NE(failed.status, 0);
  // One line of the message width (80 characters), the reason first.
  EXPECT_NE(failed.err.find("QSL-ERROR: field_lines(), Number of field lines is invalid! "
                            "(uncaught.qsl line 4"),
            std::string::npos)
      << failed.err;
  EXPECT_EQ(test::read_file(dir.file("QUELM-QSL.log")).find("not reached"), std::string::npos);
}

TEST(BatchRun, AnInputLogThatCannotBeOpenedIsReported) {
  ScratchDir dir;
  test::write_file(dir.file("job.qsl"), "-- nothing\n");
  // The log's name stands before the script and is therefore the program's to open. Its absence is
  // reported, but the script still runs and the status stays 0.
  auto r = run_quelm({"-b", "demo.MLO", "job.qsl"}, dir.path().string());
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("cannot open demo.MLO\n"), std::string::npos) << r.err;
}

TEST(PipedRun, KeysFromAPipeDriveTheMainMenu) {
  ScratchDir dir;
  // Up from the first item wraps to EXIT; RETURN chooses it.
  auto r = run_quelm({}, dir.path().string(), "\x1b[A\r");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Select Input File"), std::string::npos);
  EXPECT_NE(r.out.find("Version 8.4.0"), std::string::npos);
}

TEST(PipedRun, TheEndOfTheInputEndsTheRunWithAnError) {
  ScratchDir dir;
  // One step down and no RETURN: the menu is still waiting when the pipe runs dry, which must end
  // the run instead of leaving it hanging.
  auto r = run_quelm({}, dir.path().string(), "\x1b[B");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("Terminal input closed.\n"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace quelm
