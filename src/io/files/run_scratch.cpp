#include "io/files/run_scratch.h"

#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string_view>
#include <vector>

#include "base/program_state.h"
#include "base/paths.h"
#include "base/text_helpers.h"

namespace quelm::io {

namespace fs = std::filesystem;

namespace {

// The work files of a run, by their extension in lower case.
constexpr std::array<std::string_view, 7> kWorkExtensions = {".grx", ".gr3", ".gr2", ".gr4",
                                                             ".tmp", ".tmc", ".cal"};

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

std::string make_scratch_subdir() {
  const std::string& dir = run_scratch_dir();
  return dir.empty() ? std::string() : make_folder(dir);
}

void remove_scratch_subdir(std::string& dir) { remove_folder(dir); }

void remove_run_scratch() { remove_folder(state().io.scratch->dir); }

void remove_work_files() {
  const std::string& dir = state().io.scratch->dir;
  if (dir.empty()) return;
  std::error_code ec;
  std::vector<fs::path> listed;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string extension = entry.path().extension().string();
    const std::string lower = to_lower(extension, static_cast<int>(extension.size()));
    for (std::string_view wanted : kWorkExtensions)
      if (lower == wanted) listed.push_back(entry.path());
  }
  for (const fs::path& file : listed) fs::remove(file, ec);
}

}  // namespace quelm::io
