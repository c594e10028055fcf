// The graphics kernel's hooks of the running program: the message box, the inset view, the
// redraw of the view frame (axes, label block and inset), the parameter file and the input log
// that records and replays the pointer picks, of the layers above the kernel; the operating
// point of the picture's label block and the hardcopy dialog of the mask screen. The main
// routine installs them at its start.
#pragma once

namespace quelm::app {

void install_app_view_hooks();

}  // namespace quelm::app
