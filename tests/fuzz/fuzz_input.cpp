#include "fuzz_input.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "base/program_state.h"
#include "msk/mask_library.h"
#include "msk/terminal_services.h"

namespace quelm::fuzz {

void setup_once() {
  static bool done = false;
  if (done) return;
  done = true;
  reset_state();
  msk::msk_set_mode(msk::kRunBatch);
  msk::msk_quiet_on();
}

std::string input_file(const std::uint8_t* data, std::size_t size, const std::string& extension) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("quelm-fuzz-" + std::to_string(::getpid()) + "." + extension))
                               .string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return path;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  return path;
}

}  // namespace quelm::fuzz
