#include "io/files/run_scratch.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "base/program_state.h"
#include "base/paths.h"

namespace quelm::io {

namespace fs = std::filesystem;

namespace {

void remove_folder(std::string& dir) {
  if (dir.empty()) return;
  std::error_code ec;
  fs::remove_all(dir, ec);
  dir.clear();
}

// A fresh folder "quelm-<pid>-XXXXXX" under `base`; empty when it cannot be made.
std::string make_folder(const fs::path& base) {
  std::string pattern = (base / ("quelm-" + std::to_string(::getpid()) + "-XXXXXX")).string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) return {};
  return std::string(buffer.data()) + kPathSep;
}

}  // namespace

RunScratch::~RunScratch() { remove_folder(dir); }

const std::string& run_scratch_dir() {
  RunScratch& s = *state().io.scratch;
  if (s.dir.empty()) {
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (!ec) s.dir = make_folder(tmp);
  }
  return s.dir;
}

void remove_run_scratch() { remove_folder(state().io.scratch->dir); }

}  // namespace quelm::io
