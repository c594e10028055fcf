// Terminal and system services of the mask library: its own console screen, bytes out and keys
// in, the interrupt handler, the fatal end, environment variables, path splitting, directory
// listing, quiet mode and the screen-hardcopy hook.
#pragma once

#include <string>
#include <string_view>

#include "msk/msk_state.h"

namespace quelm::msk {

// Opens the mask library's console screen (no extra lines) and selects it; stops with
// "Failed to allocate VT100 screen" when no screen is free.
void msk_open_terminal();
void msk_reselect_terminal();
// Sends the first n characters to the mask library's screen (which is selected first).
void msk_put_bytes(int n, std::string_view chars);
void msk_put_char(char c);
// One key byte from the mask library's screen.
int msk_get_char();

// Ends the run: "FATAL: " and the text on standard error, abnormal end (status 1).
[[noreturn]] void msk_fatal(std::string_view text);
// Ends the run with the text and the system's text of the last error.
[[noreturn]] void msk_fatal_errno(std::string_view text);

// Installs the routine to call on the next interrupt (Ctrl-C); one interrupt is caught per
// installation, a later one ends the run like msk_signal_exit. Returns the handler before.
// The handler itself only notes the interrupt; the routine runs in the program's own course,
// when `msk_take_interrupt` finds the note.
using SignalHandler = void (*)(int);
SignalHandler msk_set_sigint(SigintCallback callback);
void msk_sigint_handler(int sig);
// Takes a noted interrupt: "control C catched" on standard error and the installed routine.
// Called at every key read (typed or played back from an input log), while a key is awaited,
// and by the loop checks of long work. False when no interrupt was noted.
bool msk_take_interrupt();
// Ends the run on a signal: gives the terminal back, "Interrupt." (SIGINT) or "Terminated."
// (SIGTERM) on standard error, exit status 1.
void msk_signal_exit(int sig);

void msk_set_hardcopy(HardcopyCallback callback);
// The routine a menu calls when the user asks for the script debugger (Ctrl-D).
void msk_set_debugger(DebuggerCallback callback);
// Calls the debugger routine; nothing when none is installed.
void msk_debugger();
// The routines a menu calls for the command line (Ctrl-B) and the notices (Ctrl-T), and their
// calls (nothing when none is installed); the menu shows its mask again afterwards.
void msk_set_command_line(CommandLineCallback callback);
void msk_set_notices(NoticesCallback callback);
void msk_command_line();
void msk_notices();
// Calls the hardcopy routine; nothing when none is installed.
void msk_hardcopy(int row1, int row2, int col1, int col2);

// The value of an environment variable, at most `capacity` characters, into `value`; returns
// its length, or 0 when unset (`value` is then left as it was).
int msk_getenv(std::string_view name, std::string& value, int capacity);
// Splits a path (cut at its first blank) into the directory, up to and including the last
// separator, and the name after it; without a separator the directory is empty.
void msk_split_path(std::string_view path, std::string& dir, std::string& name);
// Directory listing: starts a search (closing one still open), then hands out one matching
// name per call (result 0) until none is left (result 1).
void msk_find_first(std::string_view pattern);
int msk_find_next(std::string& name);

void msk_quiet_on();
void msk_quiet_off();
void msk_set_title(std::string_view text);
// The terminal channel (always 63); releasing it does nothing.
void msk_assign_channel(int& channel);
void msk_release_channel(int channel);
// The screen never needs a repaint for outside reasons: 0.
void msk_screen_disturbed(int& disturbed);
void msk_poll_interrupt();

}  // namespace quelm::msk
