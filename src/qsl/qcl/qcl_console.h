// Output of the command-line interpreter on its console screen: the screen of the terminal
// layer that the script debugger also uses (opened on the first output with 1024 lines of
// scroll-back), formatted printing, the reset of the screen and its size.
#pragma once

#include <string_view>

namespace quelm::qsl {

inline constexpr int kQclScrollBack = 1024;
// The longest text one qcl_printf call prints; a longer one is not printed at all.
inline constexpr int kQclPrintMax = 10240;
inline constexpr int kQclColumns = 80;
inline constexpr int kQclRows = 24;

// Opens the console screen when it is not open yet (the index stays -1 while both screens of
// the terminal are taken, and the output then goes to the screen that is active), selects it
// and scrolls the view to the cursor.
void qcl_select_console();
// printf-style output; "\n" is written as carriage return and line feed.
void qcl_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes a text as it is, of any length ("\n" as carriage return and line feed).
void qcl_print_text(std::string_view text);
// Selects the console screen and resets it: attributes off, white on black, cleared, cursor
// home, automatic wrap on.
void qcl_reset_console();
// Called when the command line is left; the screen stays as it is.
void qcl_leave_console();
// 80 columns and 24 rows; either output may be null.
void qcl_terminal_size(int* columns, int* rows);

}  // namespace quelm::qsl
