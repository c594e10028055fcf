// The default console of the debugger and the command line (QslConsoleIo in qsl_state.h): the
// command-line console's line editor and printing (see qsl/qcl/), with the command-line loop
// `qcl_run` as the command loop of a stopped script.
#pragma once

namespace quelm::qsl {

// The command loop of a stopped script: `qcl_run`. Returns its end code (kLoopTerminate,
// kLoopResume, or kLoopEndInput when the input ended).
int qsl_debug_console_run();

}  // namespace quelm::qsl
