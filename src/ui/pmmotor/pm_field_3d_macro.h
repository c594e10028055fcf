// The calculation macro "3D-Ber": the flux density of the model's magnets extruded to a finite
// axial length, in an observer plane z = const, over a picked rectangle (vectors), along an
// entered path (three diagrams) or at picked points (the result bar), optionally written to a
// "3DR" result file. The values and the file are calc/pmsim/pm_field_3d_values'.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::ui {

// `pm_3d_calc`: the macro on its mask values (par as `pm3d_correct_params` takes them, gpar
// and ipar not used).
void pm_3d_calc(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar);

}  // namespace quelm::ui
