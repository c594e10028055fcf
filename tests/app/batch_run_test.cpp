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
    EXPECT_NE(r.err.find("Select Input File: opening models is not available in this version\n"), std::string::npos)
        << r.err;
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

TEST(BatchRun, AnInputLogIsReportedWhenItCannotBePlayedBack) {
  ScratchDir dir;
  test::write_file(dir.file("job.qsl"), "-- nothing\n");
  auto r = run_quelm({"-b", "demo.MLO", "job.qsl"}, dir.path().string());
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("Input-log playback is not available: demo.MLO\n"), std::string::npos) << r.err;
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
