// The program run without a console: options, scripts and the keyboard that is not there.
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace quelm {
namespace {

using test::run_quelm;
using test::ScratchDir;

TEST(BatchRun, WithAScriptEndsWithoutWaitingForTheKeyboard) {
  ScratchDir dir;
  test::write_file(dir.file("job.qsl"), "-- nothing\n");
  auto r = run_quelm({"-b", "job.qsl"}, dir.path().string());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.empty()) << "a quiet run draws nothing";
}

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
  for (const char* option : {"-q", "-x.qsl", "-"}) {
    auto r = run_quelm({"-b", option}, dir.path().string());
    EXPECT_NE(r.status, 0) << option;
    EXPECT_NE(r.err.find(std::string("FATAL: Unknown parameter:") + option + "\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Select Input File"), std::string::npos) << r.err;
  }
}

TEST(BatchRun, UnknownOptionsOfTheEntryAreUnknownParameters) {
  ScratchDir dir;
  for (const char* option : {"-lx", "-cx", "--use-direct-solver=1"}) {
    auto r = run_quelm({"-b", option, "job.qsl"}, dir.path().string());
    EXPECT_NE(r.status, 0) << option;
    EXPECT_NE(r.err.find(std::string("Unknown parameter:") + option), std::string::npos) << r.err;
  }
}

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
  auto r = run_quelm({"-b", "job.qsl", "-l", "99999999999999999999"}, dir.path().string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("strtol: "), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("ran"), std::string::npos);
}

TEST(BatchRun, EntryOptionsAreTakenOutOfTheScriptsArguments) {
  ScratchDir dir;
  test::write_file(dir.file("my job.qsl"), "print('n=' .. #arg .. ' first=' .. arg[1])\n");
  auto r = run_quelm({"-b", "--use-iterative-solver", "my job.qsl", "-m", "42"}, dir.path().string());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(test::read_file(dir.file("QUELM-QSL.log")).find("n=1 first=42"), std::string::npos);
}

TEST(BatchRun, AFailedScriptEndsWithANonZeroStatus) {
  ScratchDir dir;
  test::write_file(dir.file("bad.qsl"), "error('broken')\n");
  auto r = run_quelm({"-b", "bad.qsl"}, dir.path().string());
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("broken"), std::string::npos) << r.out << r.err;
}

TEST(BatchRun, AnInputLogThatCannotBeOpenedIsReported) {
  ScratchDir dir;
  test::write_file(dir.file("job.qsl"), "-- nothing\n");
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
  auto r = run_quelm({}, dir.path().string(), "\x1b[B");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("FATAL: terminal input closed"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace quelm
