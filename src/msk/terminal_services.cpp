#include "msk/terminal_services.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "base/errors.h"
#include "base/work_control.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "platform/console_screen.h"
#include "base/paths.h"
#include "platform/terminal_device.h"

namespace quelm::msk {

namespace {

constexpr int kTerminalChannel = 63;
constexpr std::size_t kMaxPath = 1023;

MskState& terminal_ms() { return *state().msk.masks; }

void select_and_reset() {
  platform::sc_select_screen(terminal_ms().terminal_screen);
  platform::sc_reset_window();
}

}  // namespace

void msk_open_terminal() {
  int screen = platform::sc_open_screen(0);
  if (screen < 0) msk_fatal("Failed to allocate VT100 screen");
  terminal_ms().terminal_screen = screen;
  select_and_reset();
  // From here on a terminating signal gives the terminal back before the run ends, unless the
  // program handles the signal itself.
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    if (sig == SIGINT && terminal_ms().sigint_callback != nullptr) continue;
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) std::signal(sig, msk_signal_exit);
  }
}

void msk_reselect_terminal() { select_and_reset(); }

void msk_put_bytes(int n, std::string_view chars) {
  select_and_reset();
  for (int i = 0; i < n && i < static_cast<int>(chars.size()); ++i)
    platform::sc_putc(static_cast<unsigned char>(chars[static_cast<std::size_t>(i)]));
  platform::sc_flush();
}

void msk_put_char(char c) {
  select_and_reset();
  platform::sc_putc(static_cast<unsigned char>(c));
  platform::sc_flush();
}

int msk_get_char() {
  msk_take_interrupt();
  select_and_reset();
  const int c = platform::sc_getc();
  msk_take_interrupt();  // a Ctrl-C typed while the key was awaited
  return c;
}

void msk_fatal(std::string_view text) { QUELM_THROW(FatalError, std::string(text)); }

void msk_fatal_errno(std::string_view text) {
  QUELM_THROW(FatalError, std::string(text) + ": " + std::strerror(errno));
}

SignalHandler msk_set_sigint(SigintCallback callback) {
  terminal_ms().sigint_callback = callback;
  install_interrupt_taker(msk_take_interrupt);  // a read of `break_flag` takes the note
  SignalHandler before = std::signal(SIGINT, msk_sigint_handler);
  if (before == SIG_ERR) msk_fatal_errno("signal");
  return before;
}

void msk_sigint_handler(int) {
  // Runs beside the program: only the note. A second interrupt before the program took the
  // first adds nothing (the note stands).
  terminal_ms().interrupt_pending = 1;
}

bool msk_take_interrupt() {
  MskState& s = terminal_ms();
  if (s.interrupt_pending == 0) return false;
  // One interrupt per installation: unless the routine installs the handler again, the next
  // interrupt ends the run with the terminal given back.
  std::signal(SIGINT, msk_signal_exit);
  s.interrupt_pending = 0;
  platform::write_stderr("control C catched\n");
  if (SigintCallback callback = s.sigint_callback) callback();
  return true;
}

void msk_signal_exit(int sig) {
  std::signal(sig, SIG_IGN);
  platform::tty_emergency_restore();
  if (sig == SIGINT) platform::write_stderr("Interrupt.\n");
  else if (sig == SIGTERM) platform::write_stderr("Terminated.\n");
  ::_exit(1);
}

void msk_set_hardcopy(HardcopyCallback callback) { terminal_ms().hardcopy_callback = callback; }

void msk_set_debugger(DebuggerCallback callback) { terminal_ms().debugger_callback = callback; }

void msk_debugger() {
  if (terminal_ms().debugger_callback) terminal_ms().debugger_callback();
}

void msk_set_command_line(CommandLineCallback callback) {
  terminal_ms().command_line_callback = callback;
}

void msk_set_notices(NoticesCallback callback) { terminal_ms().notices_callback = callback; }

// The masks' screen is selected again after the console had the terminal.
void msk_command_line() {
  if (!terminal_ms().command_line_callback) return;
  terminal_ms().command_line_callback();
  if (terminal_ms().terminal_screen >= 0) platform::sc_select_screen(terminal_ms().terminal_screen);
}

void msk_notices() {
  if (!terminal_ms().notices_callback) return;
  terminal_ms().notices_callback();
  if (terminal_ms().terminal_screen >= 0) platform::sc_select_screen(terminal_ms().terminal_screen);
}

void msk_hardcopy(int row1, int row2, int col1, int col2) {
  if (terminal_ms().hardcopy_callback) terminal_ms().hardcopy_callback(row1, row2, col1, col2);
}

int msk_getenv(std::string_view name, std::string& value, int capacity) {
  const char* v = std::getenv(std::string(name).c_str());
  if (!v) return 0;
  std::size_t n = std::min<std::size_t>(std::strlen(v), capacity > 0 ? static_cast<std::size_t>(capacity) : 0);
  value.assign(v, n);
  return static_cast<int>(n);
}

void msk_split_path(std::string_view path, std::string& dir, std::string& name) {
  // The path whole but for its trailing blanks: a directory or a name may hold blanks.
  std::string p(trimmed(path.substr(0, kMaxPath)));
  auto sep = p.rfind(kPathSep);
  if (sep == std::string::npos) {
    dir.clear();
    name = p;
  } else {
    dir = p.substr(0, sep + 1);
    name = p.substr(sep + 1);
  }
}

void msk_find_first(std::string_view pattern) {
  io::find_first(terminal_ms().find, std::string(pattern));
}

int msk_find_next(std::string& name) {
  int result = 1;
  io::find_next(terminal_ms().find, name, result);
  return result;
}

void msk_quiet_on() { platform::sc_quiet_on(); }
void msk_quiet_off() { platform::sc_quiet_off(); }
void msk_set_title(std::string_view text) { platform::sc_set_title(text); }
void msk_assign_channel(int& channel) { channel = kTerminalChannel; }
void msk_release_channel(int) {}
void msk_screen_disturbed(int& disturbed) { disturbed = 0; }
void msk_poll_interrupt() {}

}  // namespace quelm::msk
