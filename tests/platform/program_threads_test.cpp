// The threads the program starts never take a close request: a thread started through
// start_thread blocks SIGTERM, SIGINT and SIGHUP from its start, whatever the starting thread
// blocks, and the starting thread's own mask is as it was.
#include "platform/program_threads.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <vector>

namespace quelm::platform {
namespace program_threads_test {
namespace {

sigset_t current_mask() {
  sigset_t mask;
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  return mask;
}

TEST(ProgramThreads, AStartedThreadBlocksTheCloseRequestsAndTheStarterKeepsItsMask) {
  struct Case {
    const char* what;
    std::vector<int> starter_blocks;  // what the starting thread blocks
  };
  const Case cases[] = {
      {"a starter that blocks nothing", {}},
      {"a starter that blocks SIGTERM and SIGUSR1", {SIGTERM, SIGUSR1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sigset_t set, before;
    sigemptyset(&set);
    for (const int sig : c.starter_blocks) sigaddset(&set, sig);
    pthread_sigmask(SIG_SETMASK, &set, &before);

    sigset_t seen;
    sigemptyset(&seen);
    std::thread t = start_thread([&seen] { seen = current_mask(); });
    t.join();
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) EXPECT_TRUE(sigismember(&seen, sig)) << sig;
    // The other signals as the starter has them: an abort still reaches its handler at once.
    EXPECT_FALSE(sigismember(&seen, SIGABRT));
    EXPECT_EQ(sigismember(&seen, SIGUSR1), sigismember(&set, SIGUSR1));

    const sigset_t after = current_mask();
    for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGUSR1})
      EXPECT_EQ(sigismember(&after, sig), sigismember(&set, sig)) << sig;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
}

}  // namespace
}  // namespace program_threads_test
}  // namespace quelm::platform
