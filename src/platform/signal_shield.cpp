/*
 * The constructor saves the actions before it blocks, and the destructor restores them before the
 * old mask, so that a signal which waited meets the program's own handler again.
 */
#include "platform/signal_shield.h"

#include <pthread.h>

namespace quelm::platform {

SignalShield::SignalShield() {
  sigset_t block;
  sigemptyset(&block);
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    ::sigaction(kSignals[i], nullptr, &saved_[i]);
    if (kSignals[i] != SIGABRT) sigaddset(&block, kSignals[i]);
  }
  ::pthread_sigmask(SIG_BLOCK, &block, &mask_before_);
}

SignalShield::~SignalShield() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &saved_[i], nullptr);
  ::pthread_sigmask(SIG_SETMASK, &mask_before_, nullptr);
}

}  // namespace quelm::platform
