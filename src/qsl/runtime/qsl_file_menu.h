// The script run of the input file menu: a script file chosen in the file selection menu.
#pragma once

namespace quelm::qsl {

// Forgets the current model (the input file stage has closed it: its name is emptied, and no
// model is the script's any more), clears the exit request, lets the user choose a script file
// (".qsl", existing files only) and runs it. A run that failed, or a selection that reported a
// problem, is shown with its error summary in an OK/Cancel question, whose Cancel asks the
// program to end. When the program is to end, a model that the script opened is saved and
// closed. Returns the menu's status when no script was chosen (-1 when it was left), 0 after
// the save of a program end, else the run's error flag (or the selection's status).
int qsl_file_menu_run();

}  // namespace quelm::qsl
