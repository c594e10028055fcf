// Work split into numbered blocks and run on a few threads of this process.
//
// The blocks are fixed by the caller (a fixed count of items each, whatever the thread count),
// and each block is the work of one thread, so whatever a block computes is the same on any
// number of threads; the caller combines the blocks' results in block order. The threads live
// for one call only: none is left running when the call returns (a process that forks its
// workers later has no thread besides its own).
#pragma once

#include <functional>

namespace quelm::platform {

// Runs body(b) for every block b = 0 .. blocks - 1 on at most `threads` threads, the calling
// thread among them (threads <= 1, or a single block: all on the calling thread, in order).
// Each thread takes the next block not yet taken. When bodies throw, the exception of the
// lowest such block is thrown again on the calling thread once every thread has ended; the
// blocks not yet begun by then are left out.
void run_blocks(int blocks, int threads, const std::function<void(int block)>& body);

}  // namespace quelm::platform
