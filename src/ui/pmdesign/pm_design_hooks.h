// The template "pm_motor_d" of the template menu: the pre-dimensioning of calc/pmdesign with
// what it asks of the layers above it (`PmDesignServices`): the parameter-set files written
// through the save dialog, the model script export and the trace of the script output.
#pragma once

#include <string>
#include <string_view>

#include "calc/pmdesign/pm_design_services.h"
#include "calc/pmdesign/pm_param_sets.h"
#include "model/templates/template_args.h"

namespace quelm::ui {

calc::PmDesignServices pm_design_services();

// `pm_dimensions`, the dispatch row of "pm_motor_d": calc::pm_dimensions with these services.
void pm_dimensions(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& ierr);

// The set written through the save dialog (`read_coord_file`, labels of 100 characters);
// `path` comes in as the proposed name and returns the name used.
void pm_save_set(const calc::PmParamSet& set, std::string& path, std::string_view heading);

}  // namespace quelm::ui
