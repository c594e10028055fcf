// The design macros' rows of the template menu: the design file chosen, and the build of
// calc/makro with what it asks of the layers above it (`MakroRunServices`): the temporary
// buffer, the template choice menus, the template runs through the template front end and
// the superelement current density of the script commands.
#pragma once

#include <string>

#include "calc/makro/makro_outcome.h"
#include "calc/makro/makro_run_services.h"

namespace quelm::ui {

using calc::MakroOutcome;

calc::MakroRunServices makro_run_services();

// `makro_auto`: the file selection (".dat", existing files), then the run. A selection left
// without a file ends with status 0.
MakroOutcome makro_auto();
// The run on the file at `path`, as after the selection (calc::build_makro_auto).
MakroOutcome makro_auto_run(const std::string& path);

// `makro_asyn`: the file selection (".dat", existing files), then the build. A selection left
// without a file ends with status 0.
MakroOutcome makro_asyn();
// The build from the file at `path` (calc::build_makro_asyn).
MakroOutcome makro_asyn_build(const std::string& path);

}  // namespace quelm::ui
