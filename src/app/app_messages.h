// The message sink of the running program: the mask screen's, which also knows whether and which
// script runs, and asks for output-file names through the file dialog. The main routine installs
// it at its start.
#pragma once

namespace quelm::app {

void install_app_messages();

}  // namespace quelm::app
