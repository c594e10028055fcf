// The shards of a test program by whole test suites, so that the tests of a suite that share
// an expensive set-up (a machine built, an example run once for the suite) run in one process.
// gtest's own sharding deals the tests out one by one, so a suite of ten tests ran in ten
// shards, each making the suite's set-up again.
//
// QUELM_TEST_SHARDS (the count) and QUELM_TEST_SHARD (the index from 0) name the shard. The
// suites are dealt out the costliest first, each to the shard with the least so far (longest
// processing time first), by the seconds of tests/suite_seconds.txt (scripts/suite-seconds
// writes it from a run's results); a suite missing there counts its tests at kUnlistedTestSeconds
// each. Every shard computes the same deal, so each suite runs in exactly one shard.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace quelm::test {

// What a suite not in the table is taken to cost per test, in seconds (about the median test).
constexpr double kUnlistedTestSeconds = 0.05;

struct SuiteCost {
  std::string name;
  int tests = 0;  // tests of the suite the filter lets run
};

// True when the gtest filter `filter` ("POS:POS-NEG:NEG", '*' and '?' wildcards) lets the test
// named "Suite.Test" run.
bool filter_takes(const std::string& filter, const std::string& full_name);

// The suites of shard `index` of `count`: `suites` dealt out by their seconds in `seconds`
// (name to seconds), the unlisted at kUnlistedTestSeconds a test.
std::vector<std::string> shard_suites(const std::vector<SuiteCost>& suites,
                                      const std::map<std::string, double>& seconds, int count,
                                      int index);

// The seconds of the suites of `program` ("qsl" for test_qsl) from the table at `path`: lines
// "program suite seconds"; '#' starts a comment.
std::map<std::string, double> suite_seconds(const std::string& path, const std::string& program);

// Narrows gtest's filter to this process's shard when QUELM_TEST_SHARDS is above 1; `program`
// is argv[0]. Call after testing::InitGoogleTest.
void select_suite_shard(const char* program);

}  // namespace quelm::test
