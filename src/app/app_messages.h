// The message sink of the running program: the mask screen's, which also knows whether and which
// script runs, asks for output-file names through the file dialog and hands protocol lines to the
// protocol file of the model. The main routine installs it at its start.
#pragma once

namespace quelm::app {

void install_app_messages();

}  // namespace quelm::app
