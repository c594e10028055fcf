#include "qsl/runtime/qsl_debug_console.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/console_screen.h"
#include "qsl/qcl/qcl_loop.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl {

namespace {

// Characters of a typed line that the terminal line input keeps.
constexpr std::size_t kLineCapacity = 1023;
// Lines of the console screen beyond its window.
constexpr int kConsoleScrollBack = 1024;

// The console's own screen of the terminal, opened on first use with lines to scroll back;
// while both screens are taken the output goes to the current one and the next use tries again.
void select_console_screen() {
  int& screen = qsl_state().console_screen;
  if (screen < 0) screen = platform::sc_open_screen(kConsoleScrollBack);
  if (screen < 0) return;
  platform::sc_select_screen(screen);
  platform::sc_scroll_to_cursor();
}

int console_key() {
  select_console_screen();
  return platform::sc_getc();
}

}  // namespace

int qsl_debug_console_run() { return qcl_run(); }

std::optional<std::string> qsl_terminal_read_line(std::string_view prompt) {
  qsl_terminal_print(prompt);
  std::string line;
  for (;;) {
    const int ch = console_key();
    if (ch == '\r' || ch == '\n') {
      qsl_terminal_print("\n");
      return line;
    }
    if (ch == 4 && line.empty()) {  // Ctrl-D: the end of the input
      qsl_terminal_print("\n");
      return std::nullopt;
    }
    if (ch == 8 || ch == 127) {
      if (!line.empty()) {
        line.pop_back();
        qsl_terminal_print("\b \b");
      }
      continue;
    }
    if (ch == 27) {  // an escape sequence (arrow and function keys) is passed over
      int next = console_key();
      if (next == '[' || next == 'O') {
        do next = console_key();
        while (next >= 0 && (next < 0x40 || next > 0x7e));
      }
      continue;
    }
    if (ch < 32 || ch > 255 || line.size() >= kLineCapacity) continue;
    line += static_cast<char>(ch);
    qsl_terminal_print(std::string(1, static_cast<char>(ch)));
  }
}

void qsl_terminal_print(std::string_view text) {
  select_console_screen();
  for (char ch : text) {
    if (ch == '\n') platform::sc_putc('\r');
    platform::sc_putc(static_cast<unsigned char>(ch));
  }
  platform::sc_flush();
}

QslConsoleIo qsl_default_console_io() {
  return {qsl_terminal_read_line, qsl_terminal_print, qcl_run};
}

}  // namespace quelm::qsl
