#include "platform/terminal_device.h"

#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/program_state.h"

namespace quelm::platform {

namespace {

// Leave the alternate screen, cursor visible, normal attributes, ASCII set, automatic wrap on.
constexpr char kGiveBack[] = "\x1b[0m\x1b(B\x1b[?7h\x1b[?25h\x1b[?1049l";

void write_all(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t k = ::write(fd, p, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += k;
    n -= static_cast<std::size_t>(k);
  }
}

// The terminal signals: give the terminal back, then die of the signal as if no handler had
// been installed (the shell sees the signal; the status is non-zero).
void restore_and_reraise(int sig) {
  tty_emergency_restore();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// The crash signals: give the terminal back, then let the handler that was there before (a
// sanitizer's, or the default) report the fault when the faulting instruction runs again.
void restore_and_chain(int sig) {
  tty_emergency_restore();
  ::signal(sig, SIG_DFL);
}

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// At the process's end (std::exit, the return from main): the terminal given back, the
// handlers above go, since they take their record from the program state, which the static
// objects' end takes down next; the signals they caught get their defaults.
void restore_at_exit() {
  tty_emergency_restore();
  const auto to_default = [](int sig) {
    struct sigaction now {};
    if (::sigaction(sig, nullptr, &now) != 0) return;
    if (now.sa_handler == restore_and_reraise || now.sa_handler == restore_and_chain) {
      ::signal(sig, SIG_DFL);
    }
  };
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) to_default(sig);
  for (int sig : kCrashSignals) to_default(sig);
}

void install(int sig, void (*handler)(int), bool only_if_default) {
  struct sigaction old {};
  ::sigaction(sig, nullptr, &old);
  if (only_if_default && old.sa_handler != SIG_DFL) return;
  struct sigaction act {};
  act.sa_handler = handler;
  sigemptyset(&act.sa_mask);
  act.sa_flags = 0;
  ::sigaction(sig, &act, nullptr);
}

class TtyDevice final : public TerminalDevice {
 public:
  ~TtyDevice() override { end(); }

  void begin() override {
    if (begun_) return;
    begun_ = true;
    restore_ = state().platform.tty.get();
    TtyRestore& r = *restore_;
    r.in_fd = STDIN_FILENO;
    r.out_fd = STDOUT_FILENO;
    if (::isatty(r.in_fd) && ::tcgetattr(r.in_fd, &r.saved) == 0) {
      r.have_termios = true;
      struct termios raw = r.saved;
      // Keys arrive one by one and unchanged; Ctrl-C still interrupts (the program's interrupt
      // handling), Ctrl-\ and Ctrl-Z do nothing, so that no signal leaves the terminal raw.
      raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                            ICRNL | IXON);
      raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
      raw.c_lflag |= ISIG;
      raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
      raw.c_cflag |= CS8;
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      raw.c_cc[VQUIT] = _POSIX_VDISABLE;
      raw.c_cc[VSUSP] = _POSIX_VDISABLE;
      ::tcsetattr(r.in_fd, TCSAFLUSH, &raw);
    }
    to_tty_ = ::isatty(r.out_fd);
    r.active = 1;
    std::atexit(restore_at_exit);
    // The program's own handlers of the close signals (which give the terminal back on their
    // road) stay in place.
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) install(sig, restore_and_reraise, true);
    install(SIGQUIT, restore_and_reraise, false);
    for (int sig : kCrashSignals) {
      // Only where nobody (a sanitizer) has a handler: the chained re-run would otherwise
      // bypass it.
      install(sig, restore_and_chain, true);
    }
    // Alternate screen, automatic wrap off (the emulator places every character itself).
    if (to_tty_) write("\x1b[?1049h\x1b[?7l\x1b[0m\x1b[2J");
    flush();
    utf8_ = detect_utf8();
  }

  void end() override {
    if (!begun_) return;
    flush();
    if (restore_) tty_restore(*restore_);
    begun_ = false;
  }

  void write(std::string_view bytes) override { out_.append(bytes); }

  bool flush() override {
    if (out_.empty()) return true;
    const char* p = out_.data();
    std::size_t n = out_.size();
    bool ok = true;
    while (n > 0) {
      ssize_t k = ::write(STDOUT_FILENO, p, n);
      if (k < 0) {
        if (errno == EINTR) continue;
        ok = false;
        break;
      }
      p += k;
      n -= static_cast<std::size_t>(k);
    }
    out_.clear();
    return ok;
  }

  int read_byte(int timeout_ms) override {
    flush();
    for (;;) {
      struct pollfd pfd {STDIN_FILENO, POLLIN, 0};
      int rc = ::poll(&pfd, 1, timeout_ms < 0 ? -1 : timeout_ms);
      if (rc < 0) {
        // A signal cuts a limited wait short, so that the caller sees it at once.
        if (errno == EINTR) {
          if (timeout_ms >= 0) return kReadTimeout;
          continue;
        }
        return kReadEnd;
      }
      if (rc == 0) return kReadTimeout;
      unsigned char c = 0;
      ssize_t k = ::read(STDIN_FILENO, &c, 1);
      if (k == 1) return c;
      if (k < 0 && errno == EINTR) continue;
      return kReadEnd;
    }
  }

  bool utf8() const override { return utf8_; }

  bool hung_up() override {
    // No events asked for: poll reports only a hang-up or an error of the descriptor.
    struct pollfd pfd {STDIN_FILENO, 0, 0};
    return ::poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  }

 private:
  static bool detect_utf8() {
    // The locale of the environment decides how the terminal shows bytes above 127.
    const char* old = std::setlocale(LC_CTYPE, nullptr);
    std::string saved = old ? old : "C";
    std::setlocale(LC_CTYPE, "");
    const char* cs = ::nl_langinfo(CODESET);
    bool is_utf8 = cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
    std::setlocale(LC_CTYPE, saved.c_str());
    return is_utf8;
  }

  std::string out_;
  TtyRestore* restore_ = nullptr;
  bool begun_ = false;
  bool to_tty_ = false;
  bool utf8_ = true;
};

}  // namespace

std::unique_ptr<TerminalDevice> make_tty_device() { return std::make_unique<TtyDevice>(); }

void tty_emergency_restore() { tty_restore(*state().platform.tty); }

void tty_restore(TtyRestore& r) {
  if (!r.active) return;
  r.active = 0;
  if (::isatty(r.out_fd)) write_all(r.out_fd, kGiveBack, sizeof kGiveBack - 1);
  if (r.have_termios) ::tcsetattr(r.in_fd, TCSAFLUSH, &r.saved);
}

void write_stderr(const char* text) {
  std::size_t n = std::strlen(text);
  while (n > 0) {
    ssize_t k = ::write(STDERR_FILENO, text, n);
    if (k <= 0) return;
    text += k;
    n -= static_cast<std::size_t>(k);
  }
}

}  // namespace quelm::platform
