// What the program entry keeps of its start for the rest of the run.
#pragma once

#include <string>
#include <vector>

namespace quelm::app {

struct StartupState {
  // The program's argument list: element 0 the program's file name, then every command-line
  // argument that is not an option of the entry, in order.
  std::vector<std::string> arg_list;
  // The working directory at program start (at most 511 characters).
  std::string start_dir;
  // The local date of the current run, "%d:%m:%Y" (10 characters).
  std::string run_date_text;
  // The mask directory of `open_mask` (from FEM_MASK), set on its first call.
  std::string mask_dir;
  bool mask_dir_set = false;
};

// The argument list: `argv` with the entry's options removed ("-m", "-l" with its level,
// "-c", "--use-direct-solver", "--use-iterative-solver"); the program's file name stays first.
std::vector<std::string> program_args_from(int argc, char** argv);

// The current working directory (empty when it cannot be read).
std::string current_dir();

}  // namespace quelm::app
