#include "io/files/run_scratch.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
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

// What a folder opened as `fd` holds, removed by system calls alone; the folders in it to
// `depth` levels.
void remove_entries_now(int fd, int depth) {
  alignas(8) char buffer[4096];
  for (;;) {
    const long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
    if (n <= 0) return;
    bool removed = false;
    for (long at = 0; at < n;) {
      const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
      at += entry->d_reclen;
      const char* name = entry->d_name;
      if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
      // A file goes at once; a folder (also one the listing does not say is one) after what
      // it holds.
      if (entry->d_type != DT_DIR && ::unlinkat(fd, name, 0) == 0) {
        removed = true;
        continue;
      }
      if (depth <= 0 || (entry->d_type != DT_DIR && errno != EISDIR)) continue;
      const int inner = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
      if (inner < 0) continue;
      remove_entries_now(inner, depth - 1);
      ::close(inner);
      removed |= ::unlinkat(fd, name, AT_REMOVEDIR) == 0;
    }
    // The entries after those removed are read from the start again.
    if (removed) (void)::lseek(fd, 0, SEEK_SET);
  }
}

}  // namespace

RunScratch::~RunScratch() { remove_folder(dir); }

void remove_run_scratch_now() {
  const std::string& dir = state().io.scratch->dir;
  if (dir.empty()) return;
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return;
  remove_entries_now(fd, 3);
  ::close(fd);
  (void)::rmdir(dir.c_str());
}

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
