/*
 * Checks how a command line is split into entry options and remaining arguments, and how the
 * version text and release number are returned. The option tests go through one helper that turns
 * a list of strings into the argc/argv pair the parser takes. The defaults they rely on are
 * console flag 1, log level 3 and solver choice 1.
 */
#include "base/startup_state.h"

#include <gtest/gtest.h>

#include "base/version.h"

namespace quelm::app {
namespace {

TEST(ProgramArgs, EntryOptionsAreRemovedAndTheProgramNameStaysFirst) {
  // Of these ten entries four remain: "3" goes with the "-l" before it, while "5" follows no "-l"
  // and stays.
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

EntryOptions parse(std::vector<std::string> args) {
  // The pointers refer to the by-value strings, which live until the call returns; no null pointer
  // ends the list, so argc alone bounds it.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return parse_entry_options(static_cast<int>(argv.size()), argv.data());
}

TEST(EntryOptions, OnlyTheExactTokensAreOptions) {
  // "-mfoo" is taken as "-m" and dropped, unlike "-lx" and "-cx"; "abc" is consumed as the level.
  EntryOptions o = parse({"quelm", "-mfoo", "-lx", "-cx", "--use-direct-solver=1", "-l", "abc", "my file.qsl"});
  EXPECT_EQ(o.console_flag, 0) << "any token beginning with -m";
  EXPECT_EQ(o.log_level, 0) << "a level without leading digits";
  EXPECT_FALSE(o.capture);
  EXPECT_EQ(o.arg_list, (std::vector<std::string>{"quelm", "-lx", "-cx", "--use-direct-solver=1", "my file.qsl"}))
      << "a path with blanks stays one argument";
}

TEST(EntryOptions, DefaultsAndTheSolverChoice) {
  EntryOptions o = parse({"quelm"});
  EXPECT_EQ(o.console_flag, 1);
  EXPECT_EQ(o.log_level, 3);
  EXPECT_EQ(o.solver_choice, 1);
  EXPECT_EQ(parse({"q", "--use-iterative-solver"}).solver_choice, 0);
  EXPECT_EQ(parse({"q", "--use-iterative-solver", "--use-direct-solver"}).solver_choice, 1);
  EXPECT_TRUE(parse({"q", "-c"}).capture);
  EXPECT_EQ(parse({"q", "-l", "7"}).log_level, 7);
}

TEST(EntryOptions, LogLevelMissingOrTooLarge) {
  EntryOptions last = parse({"quelm", "job.qsl", "-l"});
  EXPECT_TRUE(last.log_level_missing);
  EXPECT_EQ(last.log_level, 3);
  EXPECT_EQ(last.arg_list, (std::vector<std::string>{"quelm", "job.qsl"}));
  // Twenty digits exceed even a 64-bit integer.
  EXPECT_TRUE(parse({"quelm", "-l", "99999999999999999999"}).log_level_overflow);
}

TEST(Version, TextIsBlankPaddedToTheFieldAskedFor) {
  struct Case {
    int n;
    std::string text;
  };
  // The full text has 13 characters, so a field of 60 adds 47 blanks and one of 7 cuts it.
  const Case cases[] = {
      {60, "Version 8.4.0" + std::string(47, ' ')},
      {13, "Version 8.4.0"},
      {7, "Version"},
      {99, "Version 8.4.0" + std::string(86, ' ')},
      {0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(get_version_string(c.n), c.text) << c.n;
}

TEST(Version, TheReleaseNumberReadsFromTheReleaseText) {
  // Starting at -1 shows that the call sets both, status 0 included.
  int release = -1, status = -1;
  quelm_version(release, status);
  EXPECT_EQ(release, 3245);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(release, kReleaseNumber);
}

}  // namespace
}  // namespace quelm::app
