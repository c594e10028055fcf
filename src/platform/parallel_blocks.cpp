#include "platform/parallel_blocks.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <exception>
#include <thread>
#include <vector>

#include "platform/program_threads.h"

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
    for (int t = 1; t < threads; ++t) helpers.push_back(start_thread(work));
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

namespace quelm::platform {

BlockThreads::BlockThreads(int threads) : limit_(std::max(threads, 1)) {}

BlockThreads::~BlockThreads() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& h : helpers_) h.join();
}

void BlockThreads::take_blocks(std::unique_lock<std::mutex>& lock) {
  while (next_ < blocks_ && !failed_) {
    const int b = next_++;
    ++taken_;
    lock.unlock();
    std::exception_ptr error;
    try {
      (*body_)(b);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    if (error) {
      errors_[static_cast<std::size_t>(b)] = error;
      failed_ = true;
    }
    ++ended_;
  }
}

void BlockThreads::serve() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] {
      return stop_ ||
             (body_ != nullptr && next_ < blocks_ && !failed_ && helpers_in_ < helpers_wanted_);
    });
    if (stop_) return;
    ++helpers_in_;
    take_blocks(lock);
    if (ended_ == taken_) done_.notify_all();
  }
}

void BlockThreads::run(int blocks, int threads, const std::function<void(int block)>& body) {
  if (blocks <= 0) return;
  threads = std::clamp(threads, 1, std::min(blocks, limit_));
  if (threads == 1) {
    for (int b = 0; b < blocks; ++b) body(b);
    return;
  }
  while (static_cast<int>(helpers_.size()) < threads - 1) {
    try {
      helpers_.push_back(start_thread([this] { serve(); }));
    } catch (...) {
      break;  // no more threads to be had: those started and the calling thread do the blocks
    }
  }
  std::unique_lock<std::mutex> lock(mutex_);
  body_ = &body;
  blocks_ = blocks;
  next_ = taken_ = ended_ = 0;
  failed_ = false;
  errors_.assign(static_cast<std::size_t>(blocks), nullptr);
  helpers_wanted_ = threads - 1;
  helpers_in_ = 0;
  lock.unlock();
  wake_.notify_all();
  lock.lock();
  take_blocks(lock);
  done_.wait(lock, [&] { return ended_ == taken_; });
  body_ = nullptr;
  blocks_ = 0;
  std::vector<std::exception_ptr> errors;
  errors.swap(errors_);
  lock.unlock();
  for (const std::exception_ptr& e : errors) {
    if (e) std::rethrow_exception(e);
  }
}

}  // namespace quelm::platform
