// The number of workers of the runs over positions (the environment variable QUELM_THREADS)
// while the object lives; the value before it is put back at its end.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/worker_processes.h"

namespace quelm::test {

// The workers a run asked for n gets: QUELM_THREADS only caps the cores the process may run
// on, so a two-core machine gives two where four were asked.
inline int expected_workers(int n) { return std::min(n, platform::usable_cores()); }

// A process that may run on one core only has no workers: its runs solve every position
// themselves. The tests of what the workers do skip themselves there, with this reason:
//   if (quelm::test::one_usable_core()) GTEST_SKIP() << quelm::test::kNoWorkersOnOneCore;
inline bool one_usable_core() { return platform::usable_cores() < 2; }
inline constexpr const char* kNoWorkersOnOneCore =
    "one usable core: a run solves its positions itself, with no worker";

class WorkerCount {
 public:
  explicit WorkerCount(int n) {
    if (const char* v = std::getenv("QUELM_THREADS")) kept_ = std::string(v);
    ::setenv("QUELM_THREADS", std::to_string(n).c_str(), 1);
  }
  ~WorkerCount() {
    if (kept_) {
      ::setenv("QUELM_THREADS", kept_->c_str(), 1);
    } else {
      ::unsetenv("QUELM_THREADS");
    }
  }
  WorkerCount(const WorkerCount&) = delete;
  WorkerCount& operator=(const WorkerCount&) = delete;

 private:
  std::optional<std::string> kept_;
};

}  // namespace quelm::test
