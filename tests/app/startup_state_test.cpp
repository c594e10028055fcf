/*
 * Checks the argument list left once the entry options are taken out, and the version text and
 * release number.
 */
#include "app/startup_state.h"

#include <gtest/gtest.h>

#include "app/version.h"

namespace quelm::app {
namespace {

TEST(ProgramArgs, EntryOptionsAreRemovedAndTheProgramNameStaysFirst) {
  // "-l" takes its value "3" out with it, while the "5" after "--use-direct-solver" stays as an
  // ordinary argument.
  const char* argv[] = {"quelm",
                        "-m",
                        "-l",
                        "3",
                        "-b",
                        "-c",
                        "--use-iterative-solver",
                        "job.qsl",
                        "--use-direct-solver",
                        "5"};
  std::vector<std::string> args = program_args_from(10, const_cast<char**>(argv));
  EXPECT_EQ(args, (std::vector<std::string>{"quelm", "-b", "job.qsl", "5"}));
}

TEST(Version, TextIsBlankPaddedToSixtyCharacters) {
  EXPECT_EQ(get_version_string(60).size(), 60u);
  // Thirteen characters hold exactly the text, with no padding; a width of 99 is cut to 60.
  EXPECT_EQ(get_version_string(13), "Version 8.4.0");
  EXPECT_EQ(get_version_string(99).size(), 60u);
}

TEST(Version, TheReleaseNumberReadsFromTheReleaseText) {
  // Neither start value is an expected result, so the call must set both.
  int release = -1, status = -1;
  quelm_version(release, status);
  EXPECT_EQ(release, 3245);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(release, kReleaseNumber);
}

}  // namespace
}  // namespace quelm::app
