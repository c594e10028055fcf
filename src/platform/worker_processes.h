// Worker processes of a calculation: how many the machine gives this process, and the fork of a
// worker that hands its results back through a pipe.
//
// A worker is a copy of this process made by `fork` at a point where the calculation is set up:
// it owns everything the process holds at that moment and changes nothing the process sees.
// It reads no terminal and writes none (its standard input and output go to /dev/null; its
// standard error stays for the reports of a crash), takes no terminal signal (SIGINT, SIGHUP,
// SIGQUIT and the job-control signals are ignored, SIGTERM ends it), and dies with its parent.
// Its end is `_exit`, so that no destructor and no exit handler of the process runs twice.
#pragma once

#include <sys/types.h>

#include <array>
#include <csignal>
#include <cstddef>
#include <functional>
#include <span>

namespace quelm::platform {

// `state().platform.workers`: the workers of this process that are not reaped yet, for the
// ends of the process that can not wait for the calculation that owns them (a second close
// signal, the close road). Fixed slots of process numbers (0: free), written before
// `fork_worker` returns and cleared once the worker is reaped, read by signal handlers.
struct WorkerRegistry {
  static constexpr std::size_t kSlots = 1024;
  std::array<volatile std::sig_atomic_t, kSlots> pids{};
};

// The processors this process may run on (its CPU affinity), at least 1.
int usable_cores();

// The most workers a calculation may use: the usable cores, capped by the environment variable
// QUELM_THREADS when it holds a whole number of at least 1 (1: no workers, the serial run).
int worker_limit();

struct WorkerProcess {
  pid_t pid = -1;
  int fd = -1;  // the parent's end of the pipe (reading)
};

// Forks a worker that runs `body` with the writing end of its pipe and ends with its status
// (`_exit`; 1 when it throws). `close_in_child` are descriptors of the parent that the worker
// closes first (the pipes of the workers forked before it). False when no process or pipe could
// be made (nothing is left open then). The worker runs at a lower scheduling priority than its
// parent (four nice steps): where the cores are fewer than the processes, the parent's own
// share of the work, for which the workers wait, has its core first.
bool fork_worker(const std::function<int(int fd)>& body, std::span<const int> close_in_child,
                 WorkerProcess& out);

// Ends the worker at once (SIGKILL), closes the parent's end of its pipe and reaps it; a worker
// reaped already (by `end_all_workers`) is left alone, its number being free for others.
void end_worker(WorkerProcess& w);
// Sends SIGKILL to the worker (its end follows; `end_worker` reaps it): for ending several at
// once, whose ends then overlap.
void kill_worker(const WorkerProcess& w);

// Ends every worker not reaped yet at once (SIGKILL to all, then each one reaped), so that none
// outlives this process and none holds what it shares with it (an open file's lock).
// Async-signal-safe: for the handler that ends the process at once.
void end_all_workers();

// Another child process of this process (an outside program it waits for) noted among the
// workers, so that the ends of the process that cannot wait for it end it as well, and
// forgotten once it is reaped.
void note_child_process(pid_t pid);
void forget_child_process(pid_t pid);

// Writes all bytes, again after an interrupted call; false on any other failure.
bool write_all(int fd, const void* data, std::size_t size);

}  // namespace quelm::platform
