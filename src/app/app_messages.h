// The message sink of the running program: the mask screen's, which also knows whether a script
// runs. The main routine installs it at its start.
#pragma once

namespace quelm::app {

void install_app_messages();

}  // namespace quelm::app
