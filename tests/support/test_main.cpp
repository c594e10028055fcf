// Test main: every test starts from the default program state.
#include <gtest/gtest.h>

#include "base/program_state.h"

namespace {
class ResetStateListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { quelm::reset_state(); }
};
}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new ResetStateListener);
  return RUN_ALL_TESTS();
}
