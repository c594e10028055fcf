// Running an outside program with an argument vector (no command shell: no argument is ever
// read as shell syntax) and waiting for it.
#pragma once

#include <string>
#include <vector>

namespace quelm::platform {

// Runs argv[0] with the arguments; a name without "/" is looked up in the search path. Returns
// its exit status, or -1 when it could not be started or did not exit normally. The program's
// standard output and error go to /dev/null when `quiet`. A close request of this process
// (a terminating signal) ends the program at once while it is waited for (SIGKILL, reaped) and
// unwinds with `CloseRequest`; the ends of the process that cannot wait end it too.

int run_program(const std::vector<std::string>& argv, bool quiet = true);

}  // namespace quelm::platform
