#include "platform/worker_processes.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/program_state.h"

namespace quelm::platform {

namespace {

// How much lower a worker's scheduling priority is than its parent's (nice steps).
constexpr int kWorkerNice = 4;

// The worker's signals: the terminal's and the job-control signals are the parent's to act on,
// SIGTERM and SIGPIPE end the worker.
void worker_signals() {
  for (const int sig : {SIGINT, SIGHUP, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU})
    ::signal(sig, SIG_IGN);
  for (const int sig : {SIGTERM, SIGPIPE, SIGCHLD}) ::signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

WorkerRegistry& registry() { return *state().platform.workers; }

void register_worker(pid_t pid) {
  for (volatile std::sig_atomic_t& slot : registry().pids) {
    if (slot != 0) continue;
    slot = static_cast<std::sig_atomic_t>(pid);
    return;
  }
  // All slots taken: the worker still ends with this process by its parent-death signal.
}

// Whether the worker is not reaped yet: a reaped one's number may be another process's by now.
bool registered(pid_t pid) {
  for (const volatile std::sig_atomic_t& slot : registry().pids)
    if (slot == static_cast<std::sig_atomic_t>(pid)) return true;
  return false;
}

void unregister_worker(pid_t pid) {
  for (volatile std::sig_atomic_t& slot : registry().pids)
    if (slot == static_cast<std::sig_atomic_t>(pid)) slot = 0;
}

void reap(pid_t pid) {
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

void to_null(int fd, int flags) {
  const int null = ::open("/dev/null", flags);
  if (null < 0) return;
  ::dup2(null, fd);
  if (null != fd) ::close(null);
}

}  // namespace

int usable_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(n) : 1;
}

int worker_limit() {
  int limit = usable_cores();
  if (const char* text = std::getenv("QUELM_THREADS"); text != nullptr && *text != '\0') {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno == 0 && end != text && *end == '\0' && v >= 1 && v < limit) limit = static_cast<int>(v);
  }
  return limit;
}

bool fork_worker(const std::function<int(int fd)>& body, std::span<const int> close_in_child,
                 WorkerProcess& out) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  // A pipe of a megabyte (where the system allows it) takes a record in fewer steps.
  (void)::fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
  // Buffered output of the parent must not be written a second time by the copy.
  std::fflush(nullptr);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (pid == 0) {
    // The parent's workers are not this copy's.
    for (volatile std::sig_atomic_t& slot : registry().pids) slot = 0;
    worker_signals();
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(1);
    // The parent's own share of the work (what it does between the workers' results) waits
    // for none of them while they wait for it: where the cores are fewer than the processes,
    // it has its core first.
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, 0);
    if (errno == 0) (void)::setpriority(PRIO_PROCESS, 0, std::min(nice + kWorkerNice, 19));
    ::close(fds[0]);
    for (const int fd : close_in_child) ::close(fd);
    to_null(STDIN_FILENO, O_RDONLY);
    to_null(STDOUT_FILENO, O_WRONLY);
    int status = 1;
    try {
      status = body(fds[1]);
    } catch (...) {
      status = 1;
    }
    ::_exit(status);
  }
  register_worker(pid);
  ::close(fds[1]);
  out.pid = pid;
  out.fd = fds[0];
  return true;
}

void end_worker(WorkerProcess& w) {
  if (w.pid > 0 && registered(w.pid)) {
    ::kill(w.pid, SIGKILL);
    reap(w.pid);
    unregister_worker(w.pid);
  }
  if (w.fd >= 0) ::close(w.fd);
  w = WorkerProcess{};
}

void kill_worker(const WorkerProcess& w) {
  if (w.pid > 0 && registered(w.pid)) ::kill(w.pid, SIGKILL);
}

void end_all_workers() {
  WorkerRegistry& r = registry();
  for (const volatile std::sig_atomic_t& slot : r.pids)
    if (slot > 0) ::kill(static_cast<pid_t>(slot), SIGKILL);
  for (volatile std::sig_atomic_t& slot : r.pids) {
    const auto pid = static_cast<pid_t>(slot);
    if (pid <= 0) continue;
    reap(pid);
    slot = 0;
  }
}

void note_child_process(pid_t pid) { register_worker(pid); }
void forget_child_process(pid_t pid) { unregister_worker(pid); }

bool write_all(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace quelm::platform
