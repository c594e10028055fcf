#include <gtest/gtest.h>

#include "base/errors.h"
#include "app/program_entry.h"

namespace quelm {
namespace {

TEST(UncaughtError, IsReportedWithTypeMessagePlaceAndEndsAbnormally) {
  testing::internal::CaptureStderr();
  int line = 0;
  int status = run_guarded([&]() -> int {
    line = __LINE__ + 1;
    QUELM_THROW(IllegalArgumentException, "duplicated key");
  });
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, kExitAbnormal);
  std::string expected = "\nError 'IllegalArgumentException' => 'duplicated key'\n'" + std::string(__FILE__) +
                         "':'" + std::to_string(line) + "' in operator()\n";
  EXPECT_EQ(err.substr(0, expected.size()), expected);
  EXPECT_NE(err.find("Abnormal Program Termination"), std::string::npos);
}

TEST(ProgramStop, PrintsStopTextAndEndsAbnormally) {
  testing::internal::CaptureStderr();
  int status = run_guarded([]() -> int { program_stop("MSKGET_LUN:No free logical unit number available."); });
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, kExitAbnormal);
  EXPECT_EQ(err.rfind("STOP MSKGET_LUN:No free logical unit number available.\n", 0), 0u);
}

TEST(RunGuarded, NormalEndKeepsTheBodysStatus) {
  EXPECT_EQ(run_guarded([] { return 0; }), 0);
  EXPECT_EQ(run_guarded([] { return 3; }), 3);
}

TEST(ExceptionTypes, CarryTheirOwnTypeNames) {
  try {
    QUELM_THROW(IllegalArgumentException, "illegal key");
  } catch (const Exception& e) {
    EXPECT_EQ(e.type(), "IllegalArgumentException");
    EXPECT_EQ(e.message(), "illegal key");
    EXPECT_STREQ(e.what(), "illegal key");
  }
}

}  // namespace
}  // namespace quelm
