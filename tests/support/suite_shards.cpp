/*
 * Deals a test program's suites out among several processes and narrows gtest's filter to this
 * process's share. select_suite_shard counts, suite by suite, the tests the current filter admits,
 * lets shard_suites deal the suites by the seconds suite_seconds has read, and joins the chosen
 * tests' full names into the new filter. The processes do not talk to each other, so the shares
 * fit together only while they are given the same filter, table and count.
 */
#include "support/suite_shards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/test_support.h"

namespace quelm::test {
namespace {

// gtest's wildcard match: '*' any run of characters, '?' one character.
bool pattern_takes(const char* pattern, const char* name) {
  switch (*pattern) {
    case '\0':
      return *name == '\0';
    case '?':
      return *name != '\0' && pattern_takes(pattern + 1, name + 1);
    case '*':
      // The star first swallows a character and stays in force, then tries to stand for nothing.
      // The test for the end of the name stops the first branch, so "*" still takes an empty name
      // through the second.
      return (*name != '\0' && pattern_takes(pattern, name + 1)) || pattern_takes(pattern + 1, name);
    default:
      // The pattern is not at its end here, so a name that has ended fails the comparison and is
      // not read past its end.
      return *pattern == *name && pattern_takes(pattern + 1, name + 1);
  }
}

bool any_pattern_takes(const std::string& patterns, const std::string& name) {
  std::size_t from = 0;
  while (from <= patterns.size()) {
    // The last pattern has no colon after it: min turns npos into the length, and from = to + 1
    // then ends the loop.
    const std::size_t to = std::min(patterns.find(':', from), patterns.size());
    if (pattern_takes(patterns.substr(from, to - from).c_str(), name.c_str())) return true;
    from = to + 1;
  }
  return false;
}

int env_number(const char* name, int fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  return std::atoi(text);
}

}  // namespace

bool filter_takes(const std::string& filter, const std::string& full_name) {
  // Only the first dash divides: "A.*-A.Slow:B.*" excludes both A.Slow and B.*. Without a dash,
  // substr(0, npos) keeps the whole filter.
  const std::size_t dash = filter.find('-');
  std::string positive = filter.substr(0, dash);
  const std::string negative = dash == std::string::npos ? "" : filter.substr(dash + 1);
  if (positive.empty()) positive = "*";
  return any_pattern_takes(positive, full_name) &&
         (negative.empty() || !any_pattern_takes(negative, full_name));
}

std::vector<std::string> shard_suites(const std::vector<SuiteCost>& suites,
                                      const std::map<std::string, double>& seconds, int count,
                                      int index) {
  struct Costed {
    double seconds;
    std::string name;
  };
  std::vector<Costed> costed;
  for (const SuiteCost& s : suites) {
    // A suite the filter empties would otherwise load a shard with its listed seconds and run
    // nothing.
    if (s.tests == 0) continue;
    const auto listed = seconds.find(s.name);
    costed.push_back({listed != seconds.end() ? listed->second : s.tests * kUnlistedTestSeconds,
                      s.name});
  }
  // Equal costs are ordered by name because std::sort may leave ties in any order, and the deal
  // depends on the order.
  std::sort(costed.begin(), costed.end(), [](const Costed& a, const Costed& b) {
    return a.seconds != b.seconds ? a.seconds > b.seconds : a.name < b.name;
  });
  std::vector<double> load(static_cast<std::size_t>(std::max(count, 1)), 0.0);
  std::vector<std::string> mine;
  for (const Costed& c : costed) {
    // min_element gives the first of equal loads. Costs 5, 4, 3, 3 on two shards go to 0, 1, 1, 0,
    // for loads of 8 and 7.
    const auto least = std::min_element(load.begin(), load.end());
    *least += c.seconds;
    if (least - load.begin() == index) mine.push_back(c.name);
  }
  return mine;
}

std::map<std::string, double> suite_seconds(const std::string& path, const std::string& program) {
  std::map<std::string, double> seconds;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string name_of_program, suite;
    double s = 0.0;
    // A line without all three fields is passed over, and a later line for the same suite replaces
    // the earlier one. A table that cannot be opened leaves the map empty, so each suite counts as
    // unlisted.
    if (words >> name_of_program >> suite >> s && name_of_program == program) seconds[suite] = s;
  }
  return seconds;
}

void select_suite_shard(const char* program) {
  const int count = env_number("QUELM_TEST_SHARDS", 1);
  const int index = env_number("QUELM_TEST_SHARD", 0);
  if (count <= 1) return;
  std::string name = program;
  // Without a slash, npos + 1 wraps to 0 and the whole name stays.
  name = name.substr(name.find_last_of('/') + 1);
  if (name.rfind("test_", 0) == 0) name = name.substr(5);

  const std::string filter = GTEST_FLAG_GET(filter);
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  std::vector<SuiteCost> suites;
  std::map<std::string, std::vector<std::string>> taken;
  for (int i = 0; i < unit.total_test_suite_count(); ++i) {
    const testing::TestSuite& suite = *unit.GetTestSuite(i);
    SuiteCost cost{suite.name(), 0};
    for (int j = 0; j < suite.total_test_count(); ++j) {
      const std::string full = cost.name + "." + suite.GetTestInfo(j)->name();
      if (!filter_takes(filter, full)) continue;
      ++cost.tests;
      taken[cost.name].push_back(full);
    }
    suites.push_back(cost);
  }
  const std::vector<std::string> mine = shard_suites(
      suites, suite_seconds(std::string(source_dir()) + "/tests/suite_seconds.txt", name), count,
      index);
  // The tests of this shard's suites by their full names (the filter's own choice made above).
  std::string narrowed;
  for (const std::string& suite : mine)
    for (const std::string& full : taken[suite]) narrowed += (narrowed.empty() ? "" : ":") + full;
  // A shard left without a suite runs none: a pattern that names no test.
  GTEST_FLAG_SET(filter, narrowed.empty() ? std::string("-*") : narrowed);
}

}  // namespace quelm::test
