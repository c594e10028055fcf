#include "platform/program_threads.h"

#include <pthread.h>

namespace quelm::platform {

CloseSignalsBlocked::CloseSignalsBlocked() {
  sigset_t block;
  sigemptyset(&block);
  for (const int sig : kCloseSignals) sigaddset(&block, sig);
  ::pthread_sigmask(SIG_BLOCK, &block, &before_);
}

CloseSignalsBlocked::~CloseSignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

}  // namespace quelm::platform
