// The default console of the debugger and the command line (QslConsoleIo in qsl_state.h): a
// line input and output on a screen of its own, with the command-line loop `qcl_run` (see
// qsl/qcl/) as the command loop of a stopped script.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quelm::qsl {

// The command loop of a stopped script: `qcl_run`. Returns its end code (kLoopTerminate,
// kLoopResume, or kLoopEndInput when the input ended).
int qsl_debug_console_run();

// The default console: a screen of its own on the program's terminal (beside the masks'
// screen), a line input with echo and erasing, Ctrl-D on an empty line ends the input; output
// with "\n" as carriage return and line feed.
std::optional<std::string> qsl_terminal_read_line(std::string_view prompt);
void qsl_terminal_print(std::string_view text);

}  // namespace quelm::qsl
