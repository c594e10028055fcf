// An outside program the process waits for: its exit status comes back, and a close request of
// the process (a terminating signal recorded by its handler) ends the program at once and
// unwinds the wait, instead of waiting for the program's end.
#include "platform/run_program.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>

#include "base/program_state.h"
#include "base/work_control.h"
#include "platform/worker_processes.h"

namespace quelm::platform {
namespace run_program_test {
namespace {

bool always() { return true; }

// No child of this process is left, reaped or not.
bool no_child_left() { return ::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD; }

TEST(RunProgram, GivesTheExitStatusOfTheProgram) {
  EXPECT_EQ(run_program({"true"}), 0);
  EXPECT_EQ(run_program({"false"}), 1);
  EXPECT_EQ(run_program({"/nonexistent/program"}), -1);
  EXPECT_TRUE(no_child_left());
}

// A program that would sleep for half a minute: the close request waiting ends it at the first
// look, reaped, and the wait unwinds with CloseRequest.
TEST(RunProgram, ACloseRequestEndsTheProgramAndUnwindsTheWait) {
  install_close_query(always);
  bool unwound = false;
  try {
    run_program({"sleep", "30"});
  } catch (const CloseRequest&) {
    unwound = true;
  }
  install_close_query(nullptr);
  EXPECT_TRUE(unwound);
  EXPECT_TRUE(no_child_left());
  for (const volatile std::sig_atomic_t& slot : state().platform.workers->pids) EXPECT_EQ(slot, 0);
}

}  // namespace
}  // namespace run_program_test
}  // namespace quelm::platform
