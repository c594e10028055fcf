// What the program entry keeps of its start for the rest of the run: the program arguments
// (options of the entry removed, the program's own file name first), the working directory at
// start, the run mode of the mask layer's options, and the date of the current run.
#pragma once

#include <string>
#include <vector>

namespace quelm::app {

struct StartupState {
  // The command line with the entry's own options removed; entry 0 is the program's file name.
  std::vector<std::string> program_args;
  // The working directory at program start (at most 511 characters).
  std::string start_dir;
  // 0 interactive, 1 batch (`-b`: quiet console, no graphics), 2 quiet console with graphics.
  int run_mode = 0;
  // The local date of the current run, "%d:%m:%Y" (10 characters).
  std::string run_date_text;
};

// The program arguments: `argv` with the entry's options removed ("-m", "-l" with its level,
// "-c", "--use-direct-solver", "--use-iterative-solver"); the program's file name stays first.
std::vector<std::string> program_args_from(int argc, char** argv);

// The current working directory (empty when it cannot be read).
std::string current_dir();

}  // namespace quelm::app
