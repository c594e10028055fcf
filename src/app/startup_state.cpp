/*
 * Gathers the filtered arguments and the working directory that describe the program's start.
 */
#include "app/startup_state.h"

#include <unistd.h>

#include <array>
#include <string_view>

namespace quelm::app {

std::vector<std::string> program_args_from(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) {
    std::string_view a = argv[i];
    if (i > 0) {
      if (a == "-m" || a == "-c" || a == "--use-direct-solver" || a == "--use-iterative-solver")
        continue;
      // From "q -l 5 x" the extra step skips 5, leaving q and x; a trailing -l just ends the loop.
      if (a == "-l") {
        ++i;  // the level that follows
        continue;
      }
    }
    args.emplace_back(a);
  }
  return args;
}

std::string current_dir() {
  std::array<char, 4096> buffer{};
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return {};
  return buffer.data();
}

}  // namespace quelm::app
