#include "platform/parallel_blocks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace quelm::platform {

void run_blocks(int blocks, int threads, const std::function<void(int block)>& body) {
  if (blocks <= 0) return;
  threads = std::clamp(threads, 1, blocks);
  if (threads == 1) {
    for (int b = 0; b < blocks; ++b) body(b);
    return;
  }
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  std::vector<std::exception_ptr> errors(static_cast<std::size_t>(blocks));
  const auto work = [&] {
    for (int b = next.fetch_add(1); b < blocks && !failed.load(); b = next.fetch_add(1)) {
      try {
        body(b);
      } catch (...) {
        errors[static_cast<std::size_t>(b)] = std::current_exception();
        failed.store(true);
      }
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(static_cast<std::size_t>(threads - 1));
  try {
    for (int t = 1; t < threads; ++t) helpers.emplace_back(work);
  } catch (...) {
    // No more threads to be had: the calling thread and those started do the blocks.
  }
  work();
  for (std::thread& h : helpers) h.join();
  for (const std::exception_ptr& e : errors) {
    if (e) std::rethrow_exception(e);
  }
}

}  // namespace quelm::platform
