// The debugger's command loop for a stopped script; it talks through the console of
// QslConsoleIo (qsl_state.h), by default the command-line console's line editor and printing.
//
// The loop shows the current script line and the prompt "Line <n> $ ", reads lines through
// `QslState::console.read_line` and runs the debug commands of the command line: t (leave the
// script), c (continue), s and s n (steps), T (traceback), b n (breakpoint), d name (show a
// variable), l and l a b (list lines), ? and ? name (help). Several commands on a line are
// separated by ";", "#" starts a comment. A failed command prints "Error: <type>: <message>"
// and the loop goes on.
#pragma once

namespace quelm::qsl {

// The loop; returns its end code (kLoopTerminate, kLoopResume, or kLoopEndInput when the
// input ended). Sets the console output bit while it runs unless an outer console has it.
int qsl_debug_console_run();

}  // namespace quelm::qsl
