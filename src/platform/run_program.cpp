#include "platform/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <ctime>
#include <cerrno>

#include "base/work_control.h"
#include "platform/worker_processes.h"

extern char** environ;

namespace quelm::platform {

int run_program(const std::vector<std::string>& argv, bool quiet) {
  if (argv.empty() || argv[0].empty()) return -1;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  note_child_process(pid);
  // Waited for in short naps, so that a close request of this process (its handler only
  // records it) ends the program within moments instead of after it.
  constexpr long kNapNanoseconds = 10'000'000;
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) {
      forget_child_process(pid);
      return -1;
    }
    if (close_pending()) {
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
      forget_child_process(pid);
      safe_point();
      return -1;
    }
    const timespec nap{0, kNapNanoseconds};
    ::nanosleep(&nap, nullptr);
  }
  forget_child_process(pid);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace quelm::platform
