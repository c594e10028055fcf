/*
 * Reads the start of the process: its arguments, working directory and program path. One pass over
 * the arguments splits the entry's options from the list kept for later, and the script search
 * then works on that list, whose element 0 must be the program. Failures come back as flags, an
 * empty text or a fallback, not as messages.
 */
#include "base/startup_state.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

namespace quelm {

namespace {
constexpr std::size_t kModuleNameLength = 255;
}  // namespace

EntryOptions parse_entry_options(int argc, char** argv) {
  EntryOptions o;
  for (int i = 0; i < argc; ++i) {
    std::string_view a = argv[i];
    if (i == 0) {
      o.arg_list.emplace_back(a);
      continue;
    }
    if (a.substr(0, 2) == "-m") {
      o.console_flag = 0;
    } else if (a == "-l") {
      if (i + 1 >= argc) {
        // Reading ends here, so the defaults stand for options not yet met.
        o.log_level_missing = true;
        break;
      }
      const char* text = argv[++i];
      // A successful strtol leaves errno as it was, so an old ERANGE would pass for an overflow.
      errno = 0;
      long level = std::strtol(text, nullptr, 10);
      if (errno == ERANGE || level > INT_MAX || level < INT_MIN) {
        o.log_level_overflow = true;
        break;
      }
      o.log_level = static_cast<int>(level);
    } else if (a == "-c") {
      o.capture = true;
    } else if (a == "--use-direct-solver") {
      o.solver_choice = 1;
    } else if (a == "--use-iterative-solver") {
      o.solver_choice = 0;
    } else {
      o.arg_list.emplace_back(a);
    }
  }
  return o;
}

std::vector<std::string> program_args_from(int argc, char** argv) {
  return parse_entry_options(argc, argv).arg_list;
}

std::size_t script_arg_index(const std::vector<std::string>& args) {
  static constexpr std::string_view kEndings[] = {".qsl", ".QSL", ".lua", ".LUA"};
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string_view arg = args[i];
    arg = arg.substr(0, arg.find_last_not_of(' ') + 1);  // npos + 1: nothing left
    // The length test comes first: it keeps arg[0] and the subtraction of 4 below valid for an
    // empty argument.
    if (arg.size() <= 4 || arg[0] == '-') continue;
    for (std::string_view ending : kEndings)
      if (arg.substr(arg.size() - 4) == ending) return i;
  }
  return 0;
}

std::string current_dir() {
  std::array<char, 4096> buffer{};
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return {};
  return buffer.data();
}

std::string module_file_name(const std::string& fallback) {
  std::array<char, 4096> buffer{};
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  // readlink writes no terminating NUL, so the text is built from the count n.
  if (n <= 0) return fallback.substr(0, kModuleNameLength);
  return std::string(buffer.data(), static_cast<std::size_t>(n)).substr(0, kModuleNameLength);
}

}  // namespace quelm
