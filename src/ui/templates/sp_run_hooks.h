// What the salient-pole run of the menu and of run_models("SP_ROTOR") hands to the calculation
// (calc/sprotor/sp_rotor_run.h): the temporary buffer and the model files of store/, the
// pictures of the reactance runs, and whether a script runs.
#pragma once

#include "calc/sprotor/sp_run_services.h"

namespace quelm::ui {

calc::SpRunServices sp_run_services();

}  // namespace quelm::ui
