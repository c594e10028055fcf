// The input file menu: the first stage of the main menu (SELINP), where a model is opened or
// created, a script run or a Gmsh mesh imported.
#pragma once

#include <string>

namespace quelm::ui {

// Runs the menu on the mask MFSELFIL2. `path` receives the model file read or created;
// `model_open` 1 when a model was opened or started. Status 0 after a model was opened or
// started, 1 after a refusal, -1 after RETURN, else the result of the script run or import.
void file_select_menu2(std::string& path, int& model_open, int& spare, int& status);

}  // namespace quelm::ui
