// Test main: every test starts from the default program state; a shard of the suite runs whole
// test suites (support/suite_shards.h).
#include <gtest/gtest.h>

#include "base/program_state.h"
#include "support/suite_shards.h"

namespace {
class ResetStateListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { quelm::reset_state(); }
};
}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  quelm::test::select_suite_shard(argv[0]);
  testing::UnitTest::GetInstance()->listeners().Append(new ResetStateListener);
  return RUN_ALL_TESTS();
}
