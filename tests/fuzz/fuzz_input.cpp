#include "fuzz_input.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "base/program_state.h"
#include "io/files/file_units.h"
#include "msk/mask_library.h"
#include "msk/terminal_services.h"

namespace quelm::fuzz {

namespace {

// The scratch folder of this process, removed when the run ends. In memory when there is a
// /dev/shm: every input is written once and read back, and on a disk file system the
// truncation and the journal cost more than the reader.
struct ScratchDir {
  ScratchDir() {
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0)
      base = std::filesystem::temp_directory_path();
    path = base / ("quelm-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path, ec);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

const ScratchDir& scratch() {
  static const ScratchDir dir;
  return dir;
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

std::string input_file(const std::uint8_t* data, std::size_t size, const std::string& name) {
  const std::string path = (scratch().path / name).string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return path;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  return path;
}

int input_unit(const std::uint8_t* data, std::size_t size, const std::string& name) {
  int unit = 0;
  io::file_open(input_file(data, size, name), io::kFormText, io::kModeOld, unit);
  return unit > 0 ? unit : 0;
}

void close_unit(int& unit) {
  if (unit > 0) io::file_close_keep(unit);
  unit = 0;
}

void enter_scratch() {
  static const bool entered = [] {
    std::error_code ec;
    std::filesystem::current_path(scratch().path, ec);
    return true;
  }();
  (void)entered;
}

}  // namespace quelm::fuzz
