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
