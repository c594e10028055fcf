// The debugger's command loop for a stopped script, and the console it talks through until
// the command-line interpreter installs its own (QslConsoleIo in qsl_state.h).
//
// The loop shows the current script line and the prompt "Line <n> $ ", reads lines through
// `QslState::console.read_line` and runs the debug commands of the command line: t (leave the
// script), c (continue), s and s n (steps), T (traceback), b n (breakpoint), d name (show a
// variable), l and l a b (list lines), ? and ? name (help). Several commands on a line are
// separated by ";", "#" starts a comment. A failed command prints "Error: <type>: <message>"
// and the loop goes on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quelm::qsl {

// The loop; returns its end code (kLoopTerminate, kLoopResume, or kLoopEndInput when the
// input ended). Sets the console output bit while it runs unless an outer console has it.
int qsl_debug_console_run();

// The default console: a screen of its own on the program's terminal (beside the masks'
// screen), a line input with echo and erasing, Ctrl-D on an empty line ends the input; output
// with "\n" as carriage return and line feed.
std::optional<std::string> qsl_terminal_read_line(std::string_view prompt);
void qsl_terminal_print(std::string_view text);

}  // namespace quelm::qsl
