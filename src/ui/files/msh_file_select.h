// The mesh-file item of the input file menu: a Gmsh mesh chosen and imported as a new model.
#pragma once

namespace quelm::ui {

// Asks for a ".msh" file (menu 3) and imports it (qsl/backends/msh_model_import.h). Returns
// the status: negative when no file was chosen, 0 imported; a failed import shows its reason
// in the OK box (nothing waits in a batch run) and returns its status. The model a mesh becomes
// is the menu's: the flags of a script's model (qsl/runtime/qsl_state.h) are cleared after an
// import, and the view flag also when no file was chosen.
int select_msh_file();

}  // namespace quelm::ui
