// Work split into numbered blocks and run on a few threads of this process.
//
// The blocks are fixed by the caller (a fixed count of items each, whatever the thread count),
// and each block is the work of one thread, so whatever a block computes is the same on any
// number of them; the caller combines the blocks' results in block order. Threads either live
// for one call (`run_blocks`: none is left running when the call returns, so that a process
// that forks its workers later has no thread besides its own) or for the life of a
// `BlockThreads`, which its owner ends before anything forks.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quelm::platform {

// Runs body(b) for every block b = 0 .. blocks - 1 on at most `threads` threads, the calling
// thread among them (threads <= 1, or a single block: all on the calling thread, in order).
// Each thread takes the next block not yet taken. When bodies throw, the exception of the
// lowest such block is thrown again on the calling thread once every thread has ended; the
// blocks not yet begun by then are left out.
void run_blocks(int blocks, int threads, const std::function<void(int block)>& body);

// Threads kept from one run of blocks to the next (the passes of one solution), parked between
// them. A run goes as `run_blocks` goes, except that it ends when its blocks are done: a kept
// thread that is slow to wake (a loaded machine) finds them taken by the calling thread and the
// others and is not waited for, where a thread made for one call is waited for until it has
// started and ended. The threads are started by the first run that wants them and end with the
// object.
class BlockThreads {
 public:
  // At most `threads` threads for a run, the calling thread among them.
  explicit BlockThreads(int threads);
  ~BlockThreads();
  BlockThreads(const BlockThreads&) = delete;
  BlockThreads& operator=(const BlockThreads&) = delete;

  int threads() const { return limit_; }
  // body(b) for b = 0 .. blocks - 1 on at most min(threads, threads()) threads, as `run_blocks`.
  void run(int blocks, int threads, const std::function<void(int block)>& body);

 private:
  void serve();
  // Runs the blocks of the current run that are left, from the lock held (released around
  // each block).
  void take_blocks(std::unique_lock<std::mutex>& lock);

  int limit_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> helpers_;
  bool stop_ = false;
  // The current run: its body, its blocks, the next block to take, those taken and ended, the
  // threads it may use besides the caller, and the exceptions of its blocks.
  const std::function<void(int)>* body_ = nullptr;
  int blocks_ = 0, next_ = 0, taken_ = 0, ended_ = 0, helpers_wanted_ = 0, helpers_in_ = 0;
  bool failed_ = false;
  std::vector<std::exception_ptr> errors_;
};

}  // namespace quelm::platform
