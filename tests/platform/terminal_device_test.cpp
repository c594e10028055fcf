#include "platform/terminal_device.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "base/program_state.h"

namespace quelm::platform {
namespace {

int g_signal = 0;  // the signal the exit handler below raises (set in the death test's child)

// Runs after the terminal's own exit handler (registered before the terminal is taken over):
// takes the terminal's record down, as the static objects' end does, and raises the signal.
void take_down_record_and_raise() {
  state().platform.tty.reset();
  std::raise(g_signal);
  std::_Exit(0);
}

// Once the process ends, the terminal given back, a signal that its handlers caught ends the
// process as the default does, without looking for the terminal's record.
TEST(TerminalDevice, AtTheProcessEndItsSignalsGetTheirDefaults) {
  for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(sig);
    EXPECT_EXIT(
        {
          g_signal = sig;
          for (int s : {SIGTERM, SIGHUP, SIGINT}) std::signal(s, SIG_DFL);
          std::atexit(take_down_record_and_raise);
          make_tty_device()->begin();
          std::exit(0);
        },
        testing::KilledBySignal(sig), "^$");
  }
}

}  // namespace
}  // namespace quelm::platform
