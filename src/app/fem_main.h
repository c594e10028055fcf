// The main routine of the program run.
#pragma once

namespace quelm {

// Runs the program with the arguments the entry kept (`state().startup`); returns the exit
// status.
int fem_main();

}  // namespace quelm
