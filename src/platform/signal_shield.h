// A library call that must not change how this program's signals are handled.
//
// Some libraries put handlers of their own on signals for the length of a call and put back
// what they found with `signal()`, which installs the old handler with other flags (a one-shot
// handler under System V semantics: the next signal after it ends the program by default),
// and while the call runs a signal would go to the library's handler. A shield held around
// such a call keeps the close requests blocked on the calling thread, so that one arriving
// meanwhile waits, and at its end puts back each signal's action exactly as it was (handler,
// flags and mask) before it unblocks them.
#pragma once

#include <signal.h>

#include <array>
#include <cstddef>

namespace quelm::platform {

class SignalShield {
 public:
  SignalShield();
  ~SignalShield();
  SignalShield(const SignalShield&) = delete;
  SignalShield& operator=(const SignalShield&) = delete;

  // The signals whose actions are put back: the close requests, blocked meanwhile, and the
  // abort, which a library may take for its own errors (and which is not blocked: a failure
  // inside the call must still reach a handler at once).
  static constexpr std::array<int, 4> kSignals = {SIGTERM, SIGINT, SIGHUP, SIGABRT};

 private:
  std::array<struct sigaction, kSignals.size()> saved_{};
  sigset_t mask_before_{};
};

}  // namespace quelm::platform
