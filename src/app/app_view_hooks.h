// The graphics kernel's hooks of the running program: the message box, the inset view and the
// parameter file of the layers above the kernel, the operating point of the picture's
// label block and the hardcopy dialog of the mask screen. The main routine installs them at its
// start.
#pragma once

namespace quelm::app {

void install_app_view_hooks();

}  // namespace quelm::app
