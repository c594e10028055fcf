// What runs leave in the top folder or in examples/ is ignored by git: .gitignore lists the same
// kinds for both folders, and the check that every run of an example makes (run_example) tells
// a file of a kind it lists from one it does not.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "example_runs.h"

namespace quelm::test {
namespace run_leftovers_test {
namespace {

TEST(RunLeftovers, GitignoreListsTheSameKindsForTheTopFolderAndForExamples) {
  std::istringstream in(read_file(std::string(QUELM_SOURCE_DIR) + "/.gitignore"));
  std::set<std::string> top, examples;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("/examples/", 0) == 0) examples.insert(line.substr(10));
    else if (line.rfind("/", 0) == 0 && line != "/build/") top.insert(line.substr(1));
  }
  EXPECT_GT(top.size(), 30u);
  for (const std::string& kind : top) EXPECT_TRUE(examples.count(kind)) << "/examples/" << kind;
  for (const std::string& kind : examples) EXPECT_TRUE(top.count(kind)) << "/" << kind;
}

TEST(RunLeftovers, TheCheckNamesAFileOfAKindGitignoreLacksAndNothingElse) {
  if (!std::filesystem::exists(std::string(QUELM_SOURCE_DIR) + "/.git"))
    GTEST_SKIP() << "the sources are no git checkout";
  ScratchDir dir;
  write_file(dir.file("motor.qsl"), "-- the test's own file, there before the run\n");
  const std::set<std::string> before = folder_entries(dir);
  struct Case {
    const char* name;
    bool ignored;
  } cases[] = {{"motor.I7", true},           {"motor_001.BCH", true},
               {"motor_01.LIS", true},        {"motor.stc", true},
               {"salient_pole_Xd''_ges_field.ps", true}, {"TEST_OUT.DAT", true},
               {"notes.xyz", false},          {"motor.qsl~x", false}};
  for (const Case& c : cases) write_file(dir.file(c.name), "x");
  std::filesystem::create_directory(dir.path() / "models");
  const std::vector<std::string> left = unignored_leftovers(before, dir);
  const std::set<std::string> named(left.begin(), left.end());
  for (const Case& c : cases) {
    for (const std::string& path : {std::string(c.name), "examples/" + std::string(c.name)})
      EXPECT_EQ(named.count(path), c.ignored ? 0u : 1u) << path;
  }
  EXPECT_TRUE(named.count("models/")) << "a folder a run makes";
  EXPECT_FALSE(named.count("motor.qsl")) << "a file there before the run";
}

}  // namespace
}  // namespace run_leftovers_test
}  // namespace quelm::test
