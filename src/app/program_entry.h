// The program entry: the exception context around the main routine and the process exits.
#pragma once

#include <functional>

namespace quelm {

// Runs `body` inside the program's one exception context. An error that leaves `body` is
// reported ("\nError '%s' => '%s'\n'%s':'%d' in %s\n", or "STOP " and the text for a program
// stop, followed by the abnormal-end text) and gives kExitAbnormal; otherwise `body`'s status.
int run_guarded(const std::function<int()>& body);

// The program entry: `main` hands its arguments over unchanged.
int wqmain(int argc, char** argv);

}  // namespace quelm
