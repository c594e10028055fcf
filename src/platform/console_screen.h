// The console screen emulator: a small VT100 on the program's terminal.
//
// Everything that the mask library and the script console print passes through `sc_putc` one
// byte at a time: plain bytes go into a screen model and onto the terminal at once; escape
// sequences move the cursor, erase, change attributes, switch the DEC line-drawing set and set
// terminal modes. Keys come back from `sc_getc` as a VT100 would send them (key_translate.h).
//
// Two independent screens exist, each an 80 x 24 window over a ring of lines: the mask
// library draws on one, the script console on the other; switching redraws the terminal from
// the stored lines. The terminal always shows the window of the current screen on its rows 1
// to 24 (or the lines from `view` when the user scrolls back). Quiet mode turns all terminal
// activity off, for runs without a terminal; reading a key in quiet mode ends the run.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal_device.h"

namespace quelm::platform {

inline constexpr int kScreenWidth = 80;
inline constexpr int kScreenHeight = 24;
inline constexpr int kEscapeBufferSize = 20;

// Attribute bits of a cell and of the screen.
inline constexpr std::uint32_t kAttrBold = 1;
inline constexpr std::uint32_t kAttrUnderline = 2;
inline constexpr std::uint32_t kAttrBlink = 4;
inline constexpr std::uint32_t kAttrReverse = 8;

// One character position of a stored line. All zeros is a blank in the normal attribute.
struct ScreenCell {
  std::uint32_t attr = 0;  // attribute bits when the character was written
  std::uint32_t ch = 0;    // the character in the normal set, else 0
  std::uint32_t dec = 0;   // the character in the DEC special-graphics set, else 0
};

struct ScScreen {
  bool in_use = false;
  std::uint32_t modes = 0;  // bit n-1: terminal mode n; only mode 7 (automatic wrap) acts
  int col = 1;
  int row = 1;  // within the window
  std::uint32_t attr = 0;
  bool graphics = false;
  int width = kScreenWidth;
  int height = kScreenHeight;
  std::vector<ScreenCell> cells;  // ring lines of `width` cells
  bool scroll_mode = false;
  bool wrapped = false;
  unsigned ring = kScreenHeight;
  unsigned top = 0;   // ring line of the window's first row
  unsigned view = 0;  // ring line where the user's view of the history stands
};

struct ConsoleState {
  ConsoleState();
  ~ConsoleState();  // gives the terminal back

  std::array<ScScreen, 2> screens;
  int current = -1;   // the screen every operation works on
  int selected = -1;  // the screen last chosen by sc_select_screen
  unsigned drawn_top = 0;
  int last_drawn = -1;  // the screen the terminal shows in full since the last redraw
  // The escape collector.
  std::string escape;
  bool in_escape = false;
  bool control_sequence = false;
  // The rest of a key sequence still to be returned by sc_getc.
  std::string pending_keys;
  bool console_ready = false;
  bool quiet = false;
  std::string title;
  // The terminal, and what it was last told: cursor (window row, column; 0 = unknown), colour.
  std::unique_ptr<TerminalDevice> device;
  // Called while a key is awaited, before the wait and then every few tenths of a second: the
  // program acts there on requests that its signal handlers have recorded.
  void (*idle_hook)() = nullptr;
  // Called when the terminal input has ended, before the run ends with "terminal input
  // closed"; the hook may end the run itself.
  void (*input_end_hook)() = nullptr;
  int term_row = 0;
  int term_col = 0;
  int term_colour = -1;
};

// Takes the first free screen slot (`extra` lines beyond the 24 of the window); the screen
// index 0 or 1, or -1 when both are taken.
int sc_open_screen(int extra);
// Makes screen 0 or 1 selected and current and redraws the terminal from it; anything else,
// or the screen already selected, does nothing.
void sc_select_screen(int screen);
// Frees the selected screen; no screen is selected or current afterwards.
void sc_close_screen();
// Feeds one byte to the escape collector or writes it; returns it.
int sc_putc(int c);
// The next key byte; in quiet mode the run ends with "unexpected terminal input in quiet mode".
int sc_getc();
// Waits for the next key and leaves it to be read: its bytes stay in front of the input.
void sc_wait_key();
void sc_scroll_to_cursor();
void sc_reset_window();
void sc_get_cursor(int& col, int& row);
void sc_get_size(int& width, int& height);
void sc_set_mode(int bit, bool on);
int sc_test_mode(int bit);
void sc_scroll_view(int lines);
void sc_scroll_lines(int lines);
void sc_quiet_on();
void sc_quiet_off();
std::uint32_t sc_get_attribute();
// Sets the terminal's title to the text, "-" and the process id.
void sc_set_title(std::string_view text);
// Sends what the terminal has been told so far.
void sc_flush();

// The terminal the console uses from now on (tests give a device of their own; without one the
// console takes the process's terminal when it is first set up).
void sc_set_device(std::unique_ptr<TerminalDevice> device);
// Gives the terminal back (raw mode off, normal screen); the console is set up again on demand.
void sc_end_console();
// Whether the console's terminal is gone (hung up, its input closed), without reading a key.
bool sc_terminal_gone();

// Gives the terminal back when it goes out of scope, on every road out of the scope.
struct ConsoleSession {
  ConsoleSession() = default;
  ConsoleSession(const ConsoleSession&) = delete;
  ConsoleSession& operator=(const ConsoleSession&) = delete;
  ~ConsoleSession() { sc_end_console(); }
};

// A cell of the current screen at window row `row` and column `col` (both 1-based).
const ScreenCell& sc_cell(int row, int col);

}  // namespace quelm::platform
