// The shards of the test programs (support/suite_shards.h): every suite the filter lets run is
// in exactly one shard, whatever the count, and the costliest suites are dealt out first.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/suite_shards.h"

namespace quelm::test {
namespace suite_shards_test {
namespace {

TEST(SuiteShards, TheFilterTakesWhatGtestsFilterTakes) {
  struct Case {
    const char* filter;
    const char* name;
    bool taken;
  } cases[] = {
      {"", "Any.Test", true},
      {"*", "Any.Test", true},
      {"-Tmux.*:TmuxModel.*:Xdo.*", "Tmux.Keys", false},
      {"-Tmux.*:TmuxModel.*:Xdo.*", "TmuxModel.Save", false},
      {"-Tmux.*:TmuxModel.*:Xdo.*", "TmuxSignals.Hup", true},
      {"-Tmux.*:TmuxModel.*:Xdo.*", "Page/CommandExamples.Run/c_core_1", true},
      {"Tmux.*:TmuxModel.*", "TmuxModel.Save", true},
      {"Tmux.*:TmuxModel.*", "Xdo.Click", false},
      {"Pm?otor.*-*Slow", "PmMotor.Fast", true},
      {"Pm?otor.*-*Slow", "PmMotor.RunSlow", false},
      {"Pm?otor.*-*Slow", "PmMmotor.Fast", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(filter_takes(c.filter, c.name), c.taken) << c.filter << " " << c.name;
}

TEST(SuiteShards, EverySuiteRunsInExactlyOneShardTheCostliestFirst) {
  // Listed suites with their seconds, unlisted ones by their tests; a suite the filter leaves
  // without a test runs nowhere.
  const std::vector<SuiteCost> suites = {{"Long", 3},  {"Mid", 10},   {"Short", 2}, {"Many", 80},
                                         {"Few", 1},   {"Empty", 0},  {"Tie1", 4},  {"Tie2", 4}};
  const std::map<std::string, double> seconds = {{"Long", 30.0}, {"Mid", 9.0}, {"Short", 0.5},
                                                 {"Tie1", 2.0},   {"Tie2", 2.0}};
  for (int count = 1; count <= 9; ++count) {
    SCOPED_TRACE(count);
    std::map<std::string, int> shards_of;
    for (int index = 0; index < count; ++index)
      for (const std::string& s : shard_suites(suites, seconds, count, index)) ++shards_of[s];
    for (const SuiteCost& s : suites) EXPECT_EQ(shards_of[s.name], s.tests > 0 ? 1 : 0) << s.name;
  }
  // Long (30 s) first into shard 0, Mid (9 s) and Many (80 tests, 4 s) into shard 1, and the
  // rest onto shard 1 till it passes shard 0's 30 s: never.
  EXPECT_EQ(shard_suites(suites, seconds, 2, 0), (std::vector<std::string>{"Long"}));
  EXPECT_EQ(shard_suites(suites, seconds, 2, 1),
            (std::vector<std::string>{"Mid", "Many", "Tie1", "Tie2", "Short", "Few"}));
}

}  // namespace
}  // namespace suite_shards_test
}  // namespace quelm::test
