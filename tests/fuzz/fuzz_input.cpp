#include "fuzz_input.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "base/program_state.h"
#include "msk/mask_library.h"
#include "msk/terminal_services.h"

namespace quelm::fuzz {

namespace {

// The scratch files of this process, by extension; removed when the run ends.
struct ScratchFiles {
  ~ScratchFiles() {
    for (const auto& [extension, path] : paths) std::remove(path.c_str());
  }
  std::map<std::string, std::string> paths;
};

// A folder in memory when there is one: every input is written once and read back, and on a
// disk file system the truncation and the journal cost more than the reader.
std::filesystem::path scratch_dir() {
  std::error_code ec;
  const std::filesystem::path shm = "/dev/shm";
  if (std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0) return shm;
  return std::filesystem::temp_directory_path();
}

}  // namespace

void setup_once() {
  static bool done = false;
  if (done) return;
  done = true;
  reset_state();
  msk::msk_set_mode(msk::kRunBatch);
  msk::msk_quiet_on();
}

std::string input_file(const std::uint8_t* data, std::size_t size, const std::string& extension) {
  static const std::filesystem::path dir = scratch_dir();
  static ScratchFiles files;
  std::string& path = files.paths[extension];
  if (path.empty())
    path = (dir / ("quelm-fuzz-" + std::to_string(::getpid()) + "." + extension)).string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return path;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  return path;
}

}  // namespace quelm::fuzz
