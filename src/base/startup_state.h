// What the program entry keeps of its start for the rest of the run, and the reading of the
// entry's own options.
#pragma once

#include <string>
#include <vector>

namespace quelm {

struct StartupState {
  // The program's argument list: element 0 the program's file name, then every command-line
  // argument that is not an option of the entry, in order, each as given (a path with blanks
  // stays one argument).
  std::vector<std::string> arg_list;
  // The full path of the running program file (at most 255 characters).
  std::string module_file_name;
  // The working directory at program start (at most 511 characters).
  std::string start_dir;
  // The log level of the option -l (3 when not given).
  int log_level = 3;
  // The local date of the current run, "%d:%m:%Y" (10 characters).
  std::string run_date_text;
  // The mask directory of `open_mask` (from FEM_MASK), set on its first call.
  std::string mask_dir;
  bool mask_dir_set = false;
};

// The options of the entry, read from the arguments in order: "-m..." (no console of its own),
// "-l" and the level that follows, "-c" (capture mode), "--use-direct-solver" and
// "--use-iterative-solver". Only the exact tokens count (besides "-m..."); everything else goes
// into the argument list.
struct EntryOptions {
  std::vector<std::string> arg_list;
  int console_flag = 1;  // 0 after "-m...": no console of its own (the terminal is used as it is)
  int log_level = 3;
  int solver_choice = 1;  // 1 direct, 0 iterative
  bool capture = false;
  bool log_level_missing = false;   // "-l" was the last argument
  bool log_level_overflow = false;  // the level does not fit an integer
};
EntryOptions parse_entry_options(int argc, char** argv);

// The argument list alone.
std::vector<std::string> program_args_from(int argc, char** argv);

// The index in an argument list (element 0 the program) of the script the program runs: the
// first argument that does not begin with "-" and ends in ".qsl", ".QSL", ".lua" or ".LUA"
// after at least one character (trailing blanks ignored, blanks inside belong to the name);
// 0 when there is none. The arguments after it are the script's own: no layer of the program
// reads an option or an input log among them (the entry's options above excepted, which the
// entry takes out wherever they stand).
std::size_t script_arg_index(const std::vector<std::string>& args);

// The current working directory (empty when it cannot be read).
std::string current_dir();
// The full path of the running program, or `fallback` when the system does not tell it.
std::string module_file_name(const std::string& fallback);

}  // namespace quelm
