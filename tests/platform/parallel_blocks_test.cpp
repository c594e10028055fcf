// Threads kept from one run of blocks to the next: every block runs once per run on at most the
// threads asked for, the lowest failing block's exception comes back on the caller, the threads
// are started once for many runs and end with their owner.
#include "platform/parallel_blocks.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/thread_signals.h"

namespace quelm::platform {
namespace parallel_blocks_test {
namespace {

int thread_count() {
  const auto tasks = std::filesystem::directory_iterator("/proc/self/task");
  return static_cast<int>(std::distance(begin(tasks), end(tasks)));
}

// The thread count once the joined threads have left the process: a join returns when the
// kernel clears the thread's id, which it does before it removes the thread from the
// process's task list, so a loaded machine may still list a joined thread for a moment.
int thread_count_settled(int expected) {
  int n = thread_count();
  for (int i = 0; i < 500 && n > expected; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    n = thread_count();
  }
  return n;
}

TEST(BlockThreads, EveryBlockRunsOnceOnAtMostTheThreadsAskedForRunAfterRun) {
  const int before = thread_count();
  {
    BlockThreads pool(4);
    EXPECT_EQ(pool.threads(), 4);
    struct Case {
      int blocks, threads;
    };
    for (const Case c : {Case{1, 4}, Case{7, 1}, Case{40, 2}, Case{200, 4}, Case{3, 9}, Case{0, 4}}) {
      SCOPED_TRACE(std::to_string(c.blocks) + " blocks, " + std::to_string(c.threads));
      std::vector<std::atomic<int>> runs(static_cast<std::size_t>(c.blocks));
      std::mutex m;
      std::set<std::thread::id> ran_on;
      pool.run(c.blocks, c.threads, [&](int b) {
        ++runs[static_cast<std::size_t>(b)];
        const std::lock_guard<std::mutex> lock(m);
        ran_on.insert(std::this_thread::get_id());
      });
      for (const auto& r : runs) EXPECT_EQ(r.load(), 1);
      EXPECT_LE(static_cast<int>(ran_on.size()), std::max(1, std::min({c.threads, 4, c.blocks})));
    }
    // The threads are started once for all the runs: three besides the caller at most.
    EXPECT_LE(thread_count(), before + 3);
  }
  EXPECT_EQ(thread_count_settled(before), before);
}

// The threads of the process, besides those in `before`, that take a close request, looked at
// while every thread of a run of `threads` blocks is inside its block: each block waits there
// until all have arrived (at most 20 s), and the last to arrive looks. A thread that has left
// its work may be ending, and an ending thread's mask is no longer the one it worked with.
template <class Run>
std::vector<int> taking_while_all_work(int threads, const std::set<int>& before, Run run) {
  std::atomic<int> arrived{0};
  std::vector<int> taking;
  bool looked = false;
  run(threads, [&](int) {
    if (arrived.fetch_add(1) + 1 == threads) {
      taking = quelm::test::threads_taking_close_requests(::getpid(), before);
      looked = true;
      arrived.fetch_add(1);  // lets the others go
      return;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (arrived.load() <= threads && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
  });
  EXPECT_TRUE(looked) << "not every block was inside at once";
  return taking;
}

// The helpers never take a close request (SIGTERM, SIGINT, SIGHUP): it is the main thread's,
// whose handler acts where the main thread stands. Before, they had the mask of the thread
// that started them, which takes them, and a signal to the process could land on a helper.
TEST(BlockThreads, NoHelperTakesACloseRequest) {
  const std::set<int> before = quelm::test::threads_of(::getpid());
  EXPECT_EQ(taking_while_all_work(4, before,
                                  [](int n, const std::function<void(int)>& body) {
                                    run_blocks(n, n, body);
                                  }),
            std::vector<int>{});
  // The helpers of the run above that may still be ending are no helpers of the pool.
  const std::set<int> before_pool = quelm::test::threads_of(::getpid());
  BlockThreads pool(4);
  EXPECT_EQ(taking_while_all_work(4, before_pool,
                                  [&](int n, const std::function<void(int)>& body) {
                                    pool.run(n, n, body);
                                  }),
            std::vector<int>{});
  EXPECT_GT(quelm::test::threads_of(::getpid()).size(), before_pool.size());  // the pool's helpers
}

TEST(BlockThreads, TheLowestFailingBlocksExceptionComesBackAndTheNextRunGoesOn) {
  BlockThreads pool(3);
  for (int round = 0; round < 20; ++round) {
    try {
      pool.run(50, 3, [](int b) {
        if (b == 17 || b == 30) throw std::runtime_error("block " + std::to_string(b));
      });
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      // Block 30 may not have begun when 17 failed; when both ran, 17 is the lowest.
      EXPECT_STREQ(e.what(), "block 17");
    }
    std::atomic<int> sum{0};
    pool.run(50, 3, [&](int b) { sum += b; });
    EXPECT_EQ(sum.load(), 49 * 50 / 2);
  }
}

}  // namespace
}  // namespace parallel_blocks_test
}  // namespace quelm::platform
