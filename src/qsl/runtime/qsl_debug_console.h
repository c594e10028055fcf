// The default console of the debugger and the command line (QslConsoleIo in qsl_state.h): the
// command-line console's line editor and printing (see qsl/qcl/), with the command-line loop
// `qcl_run` as the command loop of a stopped script.
#pragma once

namespace quelm::qsl {

}  // namespace quelm::qsl
