// The number of workers of the runs over positions (the environment variable QUELM_THREADS)
// while the object lives; the value before it is put back at its end.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace quelm::test {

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
