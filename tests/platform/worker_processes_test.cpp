// The workers of this process end with it: `end_all_workers` kills and reaps every worker not
// reaped yet, and the owner's own end of a worker reaped so leaves the number alone; a worker
// runs at a lower priority than its parent.
#include "platform/worker_processes.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "base/program_state.h"

namespace quelm::platform {
namespace worker_processes_test {
namespace {

// A worker that waits until it is killed.
WorkerProcess waiting_worker() {
  WorkerProcess w;
  EXPECT_TRUE(fork_worker(
      [](int) {
        for (;;) ::pause();
        return 0;
      },
      {}, w));
  return w;
}

bool reaped(pid_t pid) {
  return ::waitpid(pid, nullptr, WNOHANG) < 0 && errno == ECHILD &&
         !std::filesystem::exists("/proc/" + std::to_string(pid));
}

TEST(WorkerProcesses, EndAllWorkersKillsAndReapsEveryWorkerAndTheOwnersEndLeavesThemAlone) {
  std::vector<WorkerProcess> workers;
  for (int i = 0; i < 3; ++i) workers.push_back(waiting_worker());
  end_worker(workers[0]);  // the owner's end of one: reaped and out of the registry
  end_all_workers();
  for (const WorkerProcess& w : workers) {
    if (w.pid > 0) {
      EXPECT_TRUE(reaped(w.pid)) << w.pid;
    }
  }
  for (const volatile std::sig_atomic_t& slot : state().platform.workers->pids) EXPECT_EQ(slot, 0);
  // The owner's end of the others only closes their pipes.
  for (WorkerProcess& w : workers) end_worker(w);
  for (const WorkerProcess& w : workers) EXPECT_EQ(w.pid, -1);
}

// A worker runs four nice steps below its parent (at most 19), so that the parent's own work
// between the workers' results has its core first where the cores are few.
TEST(WorkerProcesses, AWorkerRunsAtALowerPriorityThanItsParent) {
  errno = 0;
  const int parent = ::getpriority(PRIO_PROCESS, 0);
  ASSERT_EQ(errno, 0);
  WorkerProcess w;
  ASSERT_TRUE(fork_worker(
      [](int fd) {
        errno = 0;
        const int nice = ::getpriority(PRIO_PROCESS, 0);
        if (errno != 0) return 1;
        return write_all(fd, &nice, sizeof nice) ? 0 : 1;
      },
      {}, w));
  int nice = 0;
  std::size_t got = 0;
  while (got < sizeof nice) {
    const ssize_t n = ::read(w.fd, reinterpret_cast<char*>(&nice) + got, sizeof nice - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  end_worker(w);
  ASSERT_EQ(got, sizeof nice);
  EXPECT_EQ(nice, std::min(parent + 4, 19));
}

}  // namespace
}  // namespace worker_processes_test
}  // namespace quelm::platform
