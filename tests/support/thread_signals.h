// Which threads of a process may take a close request (SIGTERM, SIGINT or SIGHUP), from the
// blocked-signal mask each thread shows in /proc/<pid>/task/<tid>/status ("SigBlk:", in hex,
// bit n - 1 for signal n).
#pragma once

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace quelm::test {

// The threads of process `pid` besides those in `except` that leave one of the close requests
// unblocked, by id.
inline std::vector<int> threads_taking_close_requests(int pid, const std::set<int>& except = {}) {
  std::vector<int> taking;
  std::error_code ec;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& entry : std::filesystem::directory_iterator(tasks, ec)) {
    const int tid = std::stoi(entry.path().filename().string());
    if (except.count(tid) != 0) continue;
    std::ifstream status(entry.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("SigBlk:", 0) != 0) continue;
      const std::uint64_t blocked = std::stoull(line.substr(7), nullptr, 16);
      for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        if ((blocked >> (sig - 1) & 1u) == 0) {
          taking.push_back(tid);
          break;
        }
      }
    }
  }
  return taking;
}

// As `threads_taking_close_requests`, but a thread counts only where it still takes one at a
// second look a moment later: a thread that is ending may show a mask other than the one it
// worked with, and is gone by then.
inline std::vector<int> threads_still_taking_close_requests(int pid, const std::set<int>& except = {}) {
  const std::vector<int> first = threads_taking_close_requests(pid, except);
  if (first.empty()) return first;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const std::vector<int> second = threads_taking_close_requests(pid, except);
  std::vector<int> both;
  for (const int tid : first)
    if (std::find(second.begin(), second.end(), tid) != second.end()) both.push_back(tid);
  return both;
}

// The threads of process `pid` now, by id.
inline std::set<int> threads_of(int pid) {
  std::set<int> tids;
  std::error_code ec;
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec))
    tids.insert(std::stoi(entry.path().filename().string()));
  return tids;
}

}  // namespace quelm::test
