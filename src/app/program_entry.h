// The program entry: its options, the exception context around the main routine, and the
// small helpers of the front end (log start, date texts).
#pragma once

#include "base/date_text.h"

#include <functional>
#include <string>

namespace quelm {

// Runs `body` inside the program's one exception context. An error that leaves `body` is
// reported ("\nError '%s' => '%s'\n'%s':'%d' in %s\n", or "STOP " and the text for a program
// stop) and gives kExitAbnormal; otherwise `body`'s status. An uncaught error first saves the
// model beside its file under a recovery name; a program stop saves nothing.
int run_guarded(const std::function<int()>& body);

// The program entry: `main` hands its arguments over unchanged.
int wqmain(int argc, char** argv);

// The log start of the front end (the level has no further effect).
void log_init(int level, const std::string& name);
// Called after the main routine and on every end of the process; does nothing.
void end_hook();

}  // namespace quelm
