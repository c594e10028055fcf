// The main routine: the run modes, the main menu and the stage loop.
//
// This build holds the frame of it: the options of the mask library, the main menu and its
// loop check (a stage other than SELINP and EXIT needs an open model), and the end. The stages
// themselves, the script mode and the model files come with their subsystems.
#pragma once

#include <string>

namespace quelm {

// Runs the program; returns the run status.
int fem_main();

// The first argument that names a script (ends in ".qsl", ".QSL", ".lua" or ".LUA" and is longer
// than those four characters; arguments beginning with "-" are skipped); false when none does.
bool script_arg_search(std::string& name);

}  // namespace quelm
