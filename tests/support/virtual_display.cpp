/*
 * Starts Xvfb as a child process, runs xdotool against it and reads window properties through
 * Xlib. The constructor learns the display number from a pipe and keeps it as the name that the
 * later xdotool and property calls use. Child programs go through one spawn helper and are reaped
 * by one waiting helper with a time limit. The wait functions parse a window property's text and
 * poll it until a newer wait shows up.
 */
#include "support/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "platform/x11_window.h"
#include "support/test_support.h"

#ifdef QUELM_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

extern char** environ;

namespace quelm::test {

namespace {

using namespace std::chrono_literals;

// Starts a program with standard input from /dev/null, standard output into `out_path` (or
// thrown away) and standard error thrown away; its process id, -1 on failure.
pid_t spawn(const std::vector<std::string>& args, char** env, const std::string& out_path = {}) {
  std::vector<char*> argv;
  // The pointers refer to the strings in `args`, which outlive the spawn call; the null pointer
  // after them ends the vector.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.empty() ? "/dev/null" : out_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

// Waits at most `limit` for the process; ends it when it takes longer. Its exit status, or -1.
int finish(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(5ms);
  }
  // A process ended by a signal has no exit status and gives -1 too.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool on_path(const std::string& tool) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    // Without a further colon `find` gives npos, which the minimum turns into the end of the text.
    // For "/bin:/usr/bin" the pieces are 0 to 4 and 5 to 13; start is then 14, past the size of
    // 13, and the loop ends.
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    if (::access((dirs.substr(start, end - start) + "/" + tool).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

VirtualDisplay::VirtualDisplay() {
  int fds[2];
  if (::pipe(fds) != 0) return;
  ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  // Only the read end is close-on-exec, so the server inherits the write end under the same
  // descriptor number that its argument names.
  pid_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                "-nolisten", "tcp"},
               environ);
  ::close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // The limit of 20 s holds for each byte. With the parent's write end closed, a server that exits
  // early brings end of file here instead of a full wait.
  while (pid_ > 0 && ::poll(&p, 1, 20000) > 0) {
    char c = 0;
    if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  ::close(fds[0]);
  if (!number.empty()) name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  finish(pid_, 10s);
}

bool VirtualDisplay::xdotool(const std::vector<std::string>& args, std::string* out,
                             std::chrono::milliseconds limit) const {
  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "DISPLAY=", 8) != 0) env_text.emplace_back(*e);
  env_text.push_back("DISPLAY=" + name_);
  std::vector<char*> env;
  // Pointers are taken only once `env_text` is complete, since growing the vector could move its
  // strings.
  for (std::string& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);
  std::vector<std::string> command = {"xdotool"};
  command.insert(command.end(), args.begin(), args.end());
  // The folder must last until the output has been read back below.
  ScratchDir io;
  const std::string out_path = out ? io.file("out") : std::string();
  const pid_t pid = spawn(command, env.data(), out_path);
  const bool ok = pid > 0 && finish(pid, limit) == 0;
  if (out) *out = read_file(out_path);
  return ok;
}

#ifdef QUELM_HAVE_X11
std::string VirtualDisplay::property(unsigned long window, const std::string& property) const {
  Display* d = XOpenDisplay(name_.c_str());
  if (!d) return {};
  std::string text;
  // True asks for an existing atom only: a name not yet known to the server gives None, and so an
  // empty text.
  const Atom atom = XInternAtom(d, property.c_str(), True);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  // The length of 4096 counts 32-bit units, so at most 16384 bytes are read.
  if (atom != None &&
      XGetWindowProperty(d, window, atom, 0, 4096, False, XA_STRING, &type, &format, &items,
                         &left, &data) == Success &&
      data && type == XA_STRING && format == 8)
    text.assign(reinterpret_cast<const char*>(data), items);
  if (data) XFree(data);
  XCloseDisplay(d);
  return text;
}
#else
std::string VirtualDisplay::property(unsigned long, const std::string&) const { return {}; }
#endif

WindowWait window_wait(const VirtualDisplay& display, unsigned long window) {
  WindowWait w;
  std::istringstream in(display.property(window, platform::kWaitProperty));
  std::string state;
  // "3 wait pick a point" gives count 3, waiting true and the note "pick a point". An empty or
  // malformed property gives the default, count 0.
  if (!(in >> w.count >> state)) return {};
  w.waiting = state == "wait";
  std::getline(in >> std::ws, w.note);
  return w;
}

WindowWait next_window_wait(const VirtualDisplay& display, unsigned long window, long after,
                            std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const WindowWait w = window_wait(display, window);
    // Passing the count of the last wait handled as `after` keeps that same wait from being
    // returned again.
    if (w.waiting && w.count > after) return w;
    if (std::chrono::steady_clock::now() > deadline) return {};
    std::this_thread::sleep_for(10ms);
  }
}

}  // namespace quelm::test
