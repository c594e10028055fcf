// The threads the program starts beside its main thread.
//
// The close requests (SIGTERM, SIGINT, SIGHUP) are the main thread's: its handler records the
// first and, at a second, ends the process from where the main thread stands (the new file of
// a save removed, the workers ended, the lock given up). A signal sent to the process goes to
// any thread that does not block it; taken on another thread, that handler would run beside the
// main thread, which goes on with the save, the workers' table and the process's end meanwhile,
// and a blocking read of the main thread would not return to look at the request. So every
// thread of the program is started here, with the close requests blocked from its first
// instruction on (a new thread starts with the mask of the thread that starts it).
#pragma once

#include <signal.h>

#include <array>
#include <thread>
#include <utility>

namespace quelm::platform {

inline constexpr std::array<int, 3> kCloseSignals = {SIGTERM, SIGINT, SIGHUP};

// While it lives, the close requests are blocked on the calling thread; then its mask is
// put back as it was.
class CloseSignalsBlocked {
 public:
  CloseSignalsBlocked();
  ~CloseSignalsBlocked();
  CloseSignalsBlocked(const CloseSignalsBlocked&) = delete;
  CloseSignalsBlocked& operator=(const CloseSignalsBlocked&) = delete;

 private:
  sigset_t before_{};
};

// A thread running `body`, which never takes a close request; the calling thread's mask is as
// it was. Throws as std::thread does when no thread is to be had.
template <class F>
std::thread start_thread(F&& body) {
  const CloseSignalsBlocked blocked;
  return std::thread(std::forward<F>(body));
}

}  // namespace quelm::platform
