#include "platform/console_screen.h"

#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstring>
#include <new>

#include "base/errors.h"
#include "base/program_state.h"
#include "platform/cp437.h"
#include "platform/key_translate.h"

namespace quelm::platform {

ConsoleState::ConsoleState() = default;

ConsoleState::~ConsoleState() {
  if (device) device->end();
}

namespace {

constexpr int kWrapModeBit = 6;  // terminal mode 7: automatic wrap at the right margin
constexpr int kMaxModeBit = 8;
constexpr int kIdlePollMs = 200;  // the longest wait between two calls of the idle hook

ConsoleState& cs() { return *state().platform.console; }

ScScreen* cur() {
  ConsoleState& c = cs();
  return c.current < 0 ? nullptr : &c.screens[static_cast<std::size_t>(c.current)];
}

// A failing terminal operation ends the program.
[[noreturn]] void sc_fail(const std::string& operation) {
  QUELM_THROW(FatalError, operation + ": " + std::strerror(errno));
}

TerminalDevice& dev() {
  ConsoleState& c = cs();
  if (!c.device) c.device = make_tty_device();
  return *c.device;
}

void out(std::string_view bytes) { dev().write(bytes); }

std::string csi(int a, char final_char) { return "\x1b[" + std::to_string(a) + final_char; }

ScreenCell& cell_at(ScScreen& s, unsigned ring_line, int col) {
  return s.cells[static_cast<std::size_t>(ring_line % s.ring) * static_cast<std::size_t>(s.width) +
                 static_cast<std::size_t>(col - 1)];
}

void zero_ring_lines(ScScreen& s, unsigned first, unsigned count) {
  for (unsigned i = 0; i < count; ++i)
    for (int col = 1; col <= s.width; ++col) cell_at(s, first + i, col) = ScreenCell{};
}

// --- terminal output -------------------------------------------------------------------------

// Console colours of an attribute: black on bright white, bold bright blue, reverse red on bright
// green, reverse bold bright red; blink adds the foreground intensity.
int colour_of(std::uint32_t attr) {
  static constexpr int kTable[4] = {240, 249, 164, 172};
  int i = 2 * ((attr & kAttrReverse) ? 1 : 0) + ((attr & kAttrBold) ? 1 : 0);
  return kTable[i] | ((attr & kAttrBlink) ? 8 : 0);
}

// A console colour (foreground in the low four bits, background in the high four; each with
// blue 1, green 2, red 4, intensity 8) as an ANSI select-graphic-rendition sequence.
std::string sgr_of(int colour) {
  auto ansi = [](int x) { return ((x & 1) << 2) | (x & 2) | ((x & 4) >> 2); };
  int fg = colour & 15, bg = (colour >> 4) & 15;
  int fg_code = ((fg & 8) ? 90 : 30) + ansi(fg & 7);
  int bg_code = ((bg & 8) ? 100 : 40) + ansi(bg & 7);
  return "\x1b[0;" + std::to_string(fg_code) + ";" + std::to_string(bg_code) + "m";
}

void term_colour(std::uint32_t attr) {
  ConsoleState& c = cs();
  int colour = colour_of(attr);
  if (c.term_colour == colour) return;
  out(sgr_of(colour));
  c.term_colour = colour;
}

void term_goto(int row, int col) {
  ConsoleState& c = cs();
  if (c.term_row == row && c.term_col == col) return;
  out("\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H");
  c.term_row = row;
  c.term_col = col;
}

// The code page 437 character that a DEC special-graphics character is drawn as.
unsigned char dec_glyph(std::uint32_t ch) {
  switch (ch & 0xFF) {
    case 'j': return 217;
    case 'k': return 191;
    case 'l': return 218;
    case 'm': return 192;
    case 'n': return 197;
    case 'q': return 196;
    case 't': return 195;
    case 'u': return 180;
    case 'v': return 193;
    case 'w': return 194;
    case 'x': return 179;
    default: return static_cast<unsigned char>((ch + 128) & 0xFF);  // code - 128, modulo 256
  }
}

bool is_box_letter(std::uint32_t ch) { return std::strchr("jklmnqtuvwx", static_cast<int>(ch & 0xFF)) && ch; }

void term_put(int row, int col, const ScreenCell& cell) {
  ConsoleState& c = cs();
  term_goto(row, col);
  term_colour(cell.attr);
  if (cell.dec == 0 && cell.ch == 0) {
    out(" ");
  } else if (dev().utf8()) {
    unsigned char g = cell.dec ? dec_glyph(cell.dec) : static_cast<unsigned char>(cell.ch & 0xFF);
    out(utf8_encode(cp437_to_unicode(g)));
  } else if (cell.dec && is_box_letter(cell.dec)) {
    out(std::string("\x1b(0") + static_cast<char>(cell.dec) + "\x1b(B");
  } else {
    unsigned char g = cell.dec ? dec_glyph(cell.dec) : static_cast<unsigned char>(cell.ch & 0xFF);
    out(std::string(1, (g >= 32 && g < 127) ? static_cast<char>(g) : '?'));
  }
  c.term_col = col + 1;
  if (c.term_col > kScreenWidth) c.term_col = 0;  // not known past the last column
}

// Blanks window rows `first`..`last`, columns `from`..`to`, on the terminal.
void term_blank(int first, int last, int from, int to) {
  if (to < from) return;
  term_colour(0);
  for (int row = first; row <= last; ++row) {
    term_goto(row, from);
    out(std::string(static_cast<std::size_t>(to - from + 1), ' '));
    cs().term_col = to + 1 > kScreenWidth ? 0 : to + 1;
  }
}

// --- the screen model ------------------------------------------------------------------------

void sc_clearline() {
  ScScreen* s = cur();
  if (!s) return;
  s->attr = 0;
  term_blank(1, s->height, 1, s->width);
}

// Moves the terminal's window content up by d lines, or clears it when d reaches the height.
void sc_scroll(unsigned d) {
  ScScreen* s = cur();
  if (!s || d == 0) return;
  if (d >= static_cast<unsigned>(s->height)) {
    sc_clearline();
    return;
  }
  term_colour(s->attr);
  out("\x1b[1;" + std::to_string(s->height) + "r" + csi(static_cast<int>(d), 'S') + "\x1b[r");
  cs().term_row = cs().term_col = 0;
}

void scroll_tail(ScScreen& s, unsigned d) {
  ConsoleState& c = cs();
  if (!c.quiet) sc_scroll(d);
  unsigned h = static_cast<unsigned>(s.height);
  unsigned count = d < s.ring ? d : s.ring;
  zero_ring_lines(s, (s.top + h + s.ring - count % s.ring) % s.ring, count);
}

void sc_sync_top() {
  ScScreen* s = cur();
  if (!s) return;
  ConsoleState& c = cs();
  unsigned d = (s->top + s->ring - c.drawn_top % s->ring) % s->ring;
  scroll_tail(*s, d);
  c.drawn_top = s->top;
}

void sc_fix_cursor(ScScreen& s) {
  s.top %= s.ring;
  s.view %= s.ring;
  if (s.col <= 0) s.col = 1;
  if (s.col > s.width) {
    if (s.modes & (1u << kWrapModeBit)) {
      s.row += (s.col - 1) / s.width;
      s.col = (s.col - 1) % s.width + 1;
    } else {
      s.col = s.width;
    }
  }
  if (s.row <= 0) s.row = 1;
  if (s.row > s.height) {
    if (!s.scroll_mode) {
      s.row = s.height;
    } else {
      unsigned n = static_cast<unsigned>(s.row - s.height);
      s.row = s.height;
      if (s.top + static_cast<unsigned>(s.height) + n >= s.ring) s.wrapped = true;
      s.top = (s.top + n) % s.ring;
      sc_sync_top();
    }
  }
  s.top %= s.ring;
  s.view %= s.ring;
}

// Draws the window of the current screen (or the lines from `view` while the user looks at
// the history) on the terminal; skipped when the terminal shows this screen already, unless
// forced.
void scx_redraw(bool force, bool from_view = false) {
  ConsoleState& c = cs();
  ScScreen* s = cur();
  if (!s || c.quiet) return;
  if (!force && c.last_drawn == c.current) return;
  unsigned first = from_view ? s->view : s->top;
  for (int row = 1; row <= s->height; ++row)
    for (int col = 1; col <= s->width; ++col) term_put(row, col, cell_at(*s, first + static_cast<unsigned>(row) - 1, col));
  term_colour(s->attr);
  c.last_drawn = c.current;
}

void sc_init_console() {
  ConsoleState& c = cs();
  dev().begin();
  c.term_row = c.term_col = 0;
  c.term_colour = -1;
  c.console_ready = true;
  sc_set_title("QUELM");
  sc_reset_window();
  out("\x1b[?25l");  // the cursor shows only while a key is read
  if (ScScreen* s = cur()) s->attr = 0;
  term_colour(0);
}

void sc_init_screen(ScScreen& s, int extra) {
  s.modes = 0;
  s.col = s.row = 1;
  s.attr = 0;
  s.graphics = false;
  s.width = kScreenWidth;
  s.height = kScreenHeight;
  s.scroll_mode = s.wrapped = false;
  s.top = s.view = 0;
  s.ring = static_cast<unsigned>(extra + kScreenHeight);
  s.cells.assign(static_cast<std::size_t>(s.ring) * static_cast<std::size_t>(s.width), ScreenCell{});
}

void sc_activate_screen(int screen) {
  ConsoleState& c = cs();
  c.current = screen;
  if (c.quiet) return;
  ScScreen& s = c.screens[static_cast<std::size_t>(screen)];
  s.graphics = false;
  c.drawn_top = s.top;
  scx_redraw(false);
}

void sc_move_cursor(char dir, int n) {
  ScScreen* s = cur();
  if (!s || cs().quiet) return;
  if (n == 0) n = 1;
  switch (dir) {
    case 'A': s->row -= n; break;
    case 'B': s->row += n; break;
    case 'C': s->col += n; break;
    case 'D': s->col -= n; break;
    default: break;
  }
  sc_fix_cursor(*s);
}

void sc_goto(int row, int col) {
  ScScreen* s = cur();
  if (!s || cs().quiet) return;
  s->row = row;
  s->col = col;
  sc_fix_cursor(*s);
}

void sc_clear_window() {
  ScScreen* s = cur();
  if (!s) return;
  s->top += static_cast<unsigned>(s->row - 1);
  sc_fix_cursor(*s);
  zero_ring_lines(*s, s->top, static_cast<unsigned>(s->height));
  sc_clearline();
  // The terminal now shows the (blank) window at the new top.
  cs().drawn_top = s->top;
}

void sc_erase_line(int p) {
  ScScreen* s = cur();
  if (!s) return;
  int from = 1, to = s->width;
  if (p == 0) from = s->col;
  else if (p == 1) to = s->col - 1;
  for (int col = from; col <= to; ++col) cell_at(*s, s->top + static_cast<unsigned>(s->row) - 1, col) = ScreenCell{};
  term_blank(s->row, s->row, from, to);
}

void sc_write_char(int c) {
  ConsoleState& con = cs();
  ScScreen* s = cur();
  if (!s || con.quiet) return;
  unsigned char b = static_cast<unsigned char>(c);
  if (b < 32 || b == 127) {
    switch (b) {
      case 8: s->col -= 1; break;
      case 10: s->row += 1; break;
      case 13: s->col = 1; break;
      case 7: out("\x07"); break;
      default: break;
    }
    sc_fix_cursor(*s);
    return;
  }
  ScreenCell& cell = cell_at(*s, s->top + static_cast<unsigned>(s->row) - 1, s->col);
  cell.attr = s->attr;
  if (s->graphics) {
    cell.dec = b;
    cell.ch = 0;
  } else {
    cell.ch = b;
    cell.dec = 0;
  }
  term_put(s->row, s->col, cell);
  s->col += 1;
  sc_fix_cursor(*s);
  if (s->view != s->top) {
    bool history_shown = con.last_drawn == -2;
    s->view = s->top;
    if (history_shown) scx_redraw(true);
  }
}

int read_number(const std::string& s, std::size_t& pos) {
  int v = 0;
  while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
    if (v < 100000) v = v * 10 + (s[pos] - '0');
    ++pos;
  }
  return v;
}

void run_sequence(const std::string& seq) {
  ConsoleState& c = cs();
  ScScreen* s = cur();
  if (c.quiet || !s || seq.empty()) return;
  if (seq[0] == '(') {
    s->graphics = seq.size() > 1 && seq[1] == '0';
    return;
  }
  if (seq[0] != '[') return;
  std::size_t pos = 1;
  if (pos < seq.size() && seq[pos] == '?') ++pos;
  int p = read_number(seq, pos);
  int q = 0;
  if (pos < seq.size() && seq[pos] == ';') {
    ++pos;
    q = read_number(seq, pos);
  }
  if (pos >= seq.size()) return;
  switch (seq[pos]) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
      sc_move_cursor(seq[pos], p);
      break;
    case 'H':
    case 'f':
      sc_goto(p, q);
      break;
    case 'J':
      sc_clear_window();
      break;
    case 'K':
      sc_erase_line(p);
      break;
    case 'h':
      sc_set_mode(p - 1, true);
      break;
    case 'l':
      sc_set_mode(p - 1, false);
      break;
    case 'm': {
      // Parameters above 7 (colours of the script console) keep the normal colours.
      static constexpr std::uint32_t kTable[8] = {0, kAttrBold, 0, 0, kAttrUnderline, kAttrBlink, 0, kAttrReverse};
      if (p >= 0 && p <= 7) {
        if (kTable[p] == 0) s->attr = 0;
        else s->attr |= kTable[p];
      }
      break;
    }
    default:
      break;
  }
}

[[noreturn]] void quiet_input() {
  QUELM_THROW(FatalError, "unexpected terminal input in quiet mode");
}

// One byte from the terminal. A wait without limit calls the idle hook before it starts and
// again whenever a short wait has passed without a byte (or was cut short by a signal).
int read_byte_idle(int timeout) {
  void (*hook)() = cs().idle_hook;
  if (timeout >= 0 || hook == nullptr) return dev().read_byte(timeout);
  for (;;) {
    hook();
    int b = dev().read_byte(kIdlePollMs);
    if (b != kReadTimeout) return b;
  }
}

int sc_read_key() {
  ConsoleState& c = cs();
  ScScreen* s = cur();
  if (s) term_goto(s->row, s->col);
  out("\x1b[?25h");
  if (!dev().flush()) sc_fail("sc_read_key");
  KeyBytes key;
  for (;;) {
    key = read_terminal_key(read_byte_idle, dev().utf8());
    if (key.end) {
      out("\x1b[?25l");
      dev().flush();
      if (c.input_end_hook != nullptr) c.input_end_hook();
      QUELM_THROW(FatalError, "terminal input closed");
    }
    if (key.interrupt) {
      std::raise(SIGINT);
      continue;
    }
    if (!key.bytes.empty()) break;
  }
  out("\x1b[?25l");
  dev().flush();
  c.pending_keys = key.bytes.substr(1);
  return static_cast<unsigned char>(key.bytes[0]);
}

}  // namespace

int sc_open_screen(int extra) {
  ConsoleState& c = cs();
  for (int i = 0; i < 2; ++i) {
    ScScreen& s = c.screens[static_cast<std::size_t>(i)];
    if (s.in_use) continue;
    try {
      sc_init_screen(s, extra < 0 ? 0 : extra);
    } catch (const std::bad_alloc&) {
      return -1;
    } catch (const std::length_error&) {
      return -1;
    }
    s.in_use = true;
    if (!c.quiet && !c.console_ready) {
      int previous = c.current;
      c.current = i;
      sc_init_console();
      c.current = previous;
    }
    return i;
  }
  return -1;
}

void sc_select_screen(int screen) {
  ConsoleState& c = cs();
  if (screen != 0 && screen != 1) return;
  if (screen == c.selected || !c.screens[static_cast<std::size_t>(screen)].in_use) return;
  c.selected = screen;
  sc_activate_screen(screen);
}

void sc_close_screen() {
  ConsoleState& c = cs();
  if (c.selected < 0) return;
  ScScreen& s = c.screens[static_cast<std::size_t>(c.selected)];
  s.cells.clear();
  s.cells.shrink_to_fit();
  s.in_use = false;
  if (c.last_drawn == c.selected) c.last_drawn = -1;
  c.selected = c.current = -1;
}

int sc_putc(int ch) {
  ConsoleState& c = cs();
  if (!c.in_escape) {
    if (ch == 27) {
      c.in_escape = true;
      c.escape.clear();
      c.control_sequence = false;
    } else {
      sc_write_char(ch);
    }
    return ch;
  }
  char b = static_cast<char>(ch);
  c.escape += b;
  if (c.escape.size() == 1 && b == '[') {
    c.control_sequence = true;
    return ch;
  }
  int l = std::tolower(static_cast<unsigned char>(b));
  bool ends = (l >= 'a' && l <= 'z') || (!c.control_sequence && std::isdigit(static_cast<unsigned char>(b))) ||
              c.escape[0] == '=' || c.escape[0] == '>';
  if (!ends) {
    // A sequence that has not ended within the collector's size is dropped.
    if (c.escape.size() >= static_cast<std::size_t>(kEscapeBufferSize - 1)) c.in_escape = false;
    return ch;
  }
  c.in_escape = false;
  run_sequence(c.escape);
  return ch;
}

int sc_getc() {
  ConsoleState& c = cs();
  if (c.quiet) quiet_input();
  if (!c.pending_keys.empty()) {
    int b = static_cast<unsigned char>(c.pending_keys[0]);
    c.pending_keys.erase(0, 1);
    return b;
  }
  return sc_read_key();
}

void sc_wait_key() {
  ConsoleState& c = cs();
  if (c.quiet) quiet_input();
  if (!c.pending_keys.empty()) return;
  const int first = sc_read_key();  // the rest of the key's bytes are pending already
  c.pending_keys.insert(c.pending_keys.begin(), static_cast<char>(first));
}

void sc_scroll_to_cursor() {
  ScScreen* s = cur();
  if (!s) return;
  s->scroll_mode = true;
  sc_sync_top();
}

void sc_reset_window() {
  ConsoleState& c = cs();
  ScScreen* s = cur();
  if (c.quiet || !s) return;
  s->top = 0;
  s->wrapped = false;
  s->scroll_mode = false;
  sc_sync_top();
}

void sc_get_cursor(int& col, int& row) {
  ScScreen* s = cur();
  col = s ? s->col : 1;
  row = s ? s->row : 1;
}

void sc_get_size(int& width, int& height) {
  ScScreen* s = cur();
  width = s ? s->width : kScreenWidth;
  height = s ? s->height : kScreenHeight;
}

void sc_set_mode(int bit, bool on) {
  ScScreen* s = cur();
  if (!s || bit < 0 || bit > kMaxModeBit) return;
  if (on) s->modes |= 1u << bit;
  else s->modes &= ~(1u << bit);
}

int sc_test_mode(int bit) {
  ScScreen* s = cur();
  if (!s || bit < 0 || bit > kMaxModeBit) return 0;
  return (s->modes >> bit) & 1u;
}

void sc_scroll_view(int n) {
  ScScreen* s = cur();
  if (!s || n == 0) return;
  unsigned ring = s->ring;
  if (n > 0) {
    unsigned ahead = (s->top + ring - s->view) % ring;
    s->view = ahead < static_cast<unsigned>(n) ? s->top : (s->view + static_cast<unsigned>(n)) % ring;
  } else {
    unsigned back = static_cast<unsigned>(-n);
    if (s->wrapped) {
      unsigned behind = (s->view + ring - s->top) % ring;
      s->view = behind <= back ? (s->top + static_cast<unsigned>(s->height)) % ring : (s->view + ring - back % ring) % ring;
    } else {
      s->view = s->view < back ? 0 : s->view - back;
    }
  }
  bool history = s->view != s->top;
  scx_redraw(true, history);
  if (history) cs().last_drawn = -2;  // the terminal shows the history, not the window
}

void sc_scroll_lines(int n) {
  ScScreen* s = cur();
  if (!s || n <= 0) return;
  scroll_tail(*s, static_cast<unsigned>(n));
}

void sc_quiet_on() { cs().quiet = true; }

void sc_quiet_off() {
  ConsoleState& c = cs();
  if (c.quiet && !c.console_ready) {
    c.quiet = false;
    sc_init_console();
  }
  c.quiet = false;
}

std::uint32_t sc_get_attribute() {
  ScScreen* s = cur();
  return s ? s->attr : 0;
}

void sc_set_title(std::string_view text) {
  ConsoleState& c = cs();
  c.title = std::string(text) + "-" + std::to_string(::getpid());
  if (c.console_ready && !c.quiet) out("\x1b]0;" + c.title + "\x07");
}

void sc_flush() {
  ConsoleState& c = cs();
  if (c.device && !c.device->flush()) sc_fail("sc_put");
}

void sc_set_device(std::unique_ptr<TerminalDevice> device) {
  ConsoleState& c = cs();
  if (c.device) c.device->end();
  c.device = std::move(device);
  c.console_ready = false;
}

void sc_end_console() {
  ConsoleState& c = cs();
  if (c.device) {
    c.device->flush();
    c.device->end();
  }
  c.console_ready = false;
}

bool sc_terminal_gone() {
  ConsoleState& c = cs();
  return c.console_ready && c.device && c.device->hung_up();
}

const ScreenCell& sc_cell(int row, int col) {
  static const ScreenCell kNone{};
  ScScreen* s = cur();
  if (!s || row < 1 || row > s->height || col < 1 || col > s->width) return kNone;
  return cell_at(*s, s->top + static_cast<unsigned>(row) - 1, col);
}

}  // namespace quelm::platform
