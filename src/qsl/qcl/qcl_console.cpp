/*
 * Writes the command line's output to a screen of the terminal layer. Printed text passes through
 * put_text, which calls qcl_select_console before each text, so the screen opens on demand and its
 * index lives on in the shared runtime state. The screen is flushed once per text, not per
 * character.
 */
#include "qsl/qcl/qcl_console.h"

#include <array>
#include <cstdarg>
#include <cstdio>

#include "platform/console_screen.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl {

namespace {

void put_text(std::string_view text) {
  qcl_select_console();
  for (char ch : text) {
    if (ch == '\n') platform::sc_putc('\r');
    platform::sc_putc(static_cast<unsigned char>(ch));
  }
  platform::sc_flush();
}

}  // namespace

void qcl_select_console() {
  int& screen = qsl_state().console_screen;
  const bool opening = screen < 0;
  if (opening) screen = platform::sc_open_screen(kQclScrollBack);
  if (screen < 0) return;
  platform::sc_select_screen(screen);
  platform::sc_scroll_to_cursor();
  // The line editor wraps its lines at the right margin as the screen does.
  if (opening)
    for (char ch : std::string_view("\033[?7h")) platform::sc_putc(ch);
}

void qcl_printf(const char* format, ...) {
  std::array<char, kQclPrintMax + 1> buffer{};
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer.data(), buffer.size(), format, args);
  va_end(args);
  // vsnprintf answers the full length even when it had to cut the text: for 10241 characters n
  // exceeds the bound and nothing is printed, rather than a part that could end inside a control
  // sequence.
  if (n < 0 || n > kQclPrintMax) return;
  put_text(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
}

void qcl_print_text(std::string_view text) { put_text(text); }

void qcl_reset_console() { put_text("\033[0m\033[40m\033[37m\033[2J\033[H\033[?7h"); }

void qcl_leave_console() {}

void qcl_terminal_size(int* columns, int* rows) {
  if (columns) *columns = kQclColumns;
  if (rows) *rows = kQclRows;
}

}  // namespace quelm::qsl
