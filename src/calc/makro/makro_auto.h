// The design macro MAKRO_AUTO: a whole machine model from one design file (as the PM machine
// pre-dimensioning writes it, or edited by hand): stator and rotor from the parametric
// templates, magnets or rotor slots, cooling holes, a shaft, the borders of the modelled
// section, materials, the stator winding, a pole field winding and the boundary conditions.
// A second run rebuilds only what changed in the file.
#pragma once

#include <string>

#include "calc/makro/makro_outcome.h"
#include "calc/makro/makro_run_services.h"

namespace quelm::calc {

// The run on the design file at `path`: status 0 when the model of the file stands, else the
// reason of the step that failed (a file refused by the reader or by the slot, pole and phase
// checks, a question nobody can answer, a template, the air-gap join, cooling holes, shaft or
// winding not built); a model that failed half-way is built again by the next run. The
// template menus and runs, the temporary buffer and the superelement currents go through
// `services`.
MakroOutcome build_makro_auto(const std::string& path, const MakroRunServices& services);

}  // namespace quelm::calc
