// The script run of the input file menu: a script file chosen in the file selection menu.
#pragma once

namespace quelm::qsl {

// Empties the model file name, lets the user choose a script file (".qsl", existing files only)
// and runs it; a failed run is reported with its summary. Returns the run's error flag, or the
// menu's status when no script was chosen (-1 when it was left with RETURN).
int qsl_file_menu_run();

}  // namespace quelm::qsl
