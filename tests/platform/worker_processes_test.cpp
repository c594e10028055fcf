// The workers of this process end with it: `end_all_workers` kills and reaps every worker not
// reaped yet, and the owner's own end of a worker reaped so leaves the number alone.
#include "platform/worker_processes.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace
}  // namespace worker_processes_test
}  // namespace quelm::platform
