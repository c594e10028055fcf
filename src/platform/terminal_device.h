// The terminal the console layer draws on and reads keys from.
//
// The console screen emulator (console_screen.h) talks to a `TerminalDevice`: bytes out, bytes
// in. `TtyDevice` is the real one, a VT100/ANSI terminal on the standard streams: raw mode
// (termios) and the alternate screen while the program runs, restored on every exit road:
// normal end, `exit`, SIGINT, SIGTERM, SIGHUP, SIGQUIT and the crash signals. Tests give the
// emulator a device of their own and inspect what it was sent.
#pragma once

#include <termios.h>

#include <csignal>
#include <memory>
#include <string_view>

namespace quelm::platform {

// Results of `read_byte` besides a byte 0..255.
inline constexpr int kReadTimeout = -1;  // nothing arrived within the time asked for
inline constexpr int kReadEnd = -2;      // the input is closed (end of file, hang-up)

class TerminalDevice {
 public:
  virtual ~TerminalDevice() = default;
  // Takes the terminal over (raw mode, alternate screen); called once, when the console is set up.
  virtual void begin() = 0;
  // Gives the terminal back as it was found; harmless when not begun or called twice.
  virtual void end() = 0;
  // Queues bytes for the terminal.
  virtual void write(std::string_view bytes) = 0;
  // Sends what is queued; false when the terminal refused it.
  virtual bool flush() = 0;
  // One input byte; waits at most `timeout_ms` (negative: as long as it takes).
  virtual int read_byte(int timeout_ms) = 0;
  // The terminal shows UTF-8 (else line drawings go as DEC special graphics).
  virtual bool utf8() const = 0;
  // Whether the terminal is gone (hung up, or its input closed), seen without reading a byte:
  // for waits that read no key.
  virtual bool hung_up() { return false; }
};

// What a signal handler needs to give the terminal back: plain values only, so that the
// restore is async-signal-safe (tcsetattr and write).
struct TtyRestore {
  volatile std::sig_atomic_t active = 0;
  int in_fd = 0;
  int out_fd = 1;
  bool have_termios = false;
  struct termios saved {};
};

// The terminal on standard input and output. When standard input is not a terminal, raw mode
// is skipped and bytes are still read from it (a piped session); when standard output is not
// a terminal, the output goes there unchanged.
std::unique_ptr<TerminalDevice> make_tty_device();

// Gives the terminal back: leaves the alternate screen, shows the cursor, resets the
// attributes and restores the saved terminal modes; nothing when it is not taken over.
void tty_restore(TtyRestore& restore);
// The same for the program's terminal, from anywhere (signal handlers included).
void tty_emergency_restore();

// Writes the text to standard error with plain writes, so that signal handlers may call it;
// stops at the first write that fails.
void write_stderr(const char* text);

}  // namespace quelm::platform
