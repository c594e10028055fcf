// The main routine: start-up, the stage loop over the main menu, the script mode and the end.
#pragma once

#include <string>

namespace quelm {

// Runs the program; returns the run status (non-zero after a failed script).
int fem_main();

// The first argument that names a script (ends in ".qsl", ".QSL", ".lua" or ".LUA" and is longer
// than those four characters; arguments beginning with "-" are skipped; blanks inside belong to
// the name); false when none does.
bool script_arg_search(std::string& name);

// The save questions. Mode 1: "Save file "<name>" first?" with No, Yes and Cancel, Yes
// proposed (a Yes is followed by `ask_clear_results`); any other mode: "File "<name>" not
// saved?" with Cancel and OK, Cancel proposed. Returns the answer (1 without a console).
int ask_save_model(int mode, const std::string& name);
// Before a binary model with stored position results is saved: asks whether to clear them.
void ask_clear_results(int open, int& answer);

// Removes the scratch files of this run (its scratch folder).
void remove_scratch_files();

// The main-menu item proposed after the mesh stage: the subregions once the open node-chain
// check has passed, else the node chains again (the check found open chains and asked, or a
// chain was stored since).
int item_after_mesh_stage();

}  // namespace quelm
