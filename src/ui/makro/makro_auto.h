// The design macro MAKRO_AUTO: a whole machine model from one design file (as the PM machine
// pre-dimensioning writes it, or edited by hand): stator and rotor from the parametric
// templates, magnets or rotor slots, cooling holes, a shaft, the borders of the modelled
// section, materials, the stator winding, a pole field winding and the boundary conditions.
// A second run rebuilds only what changed in the file.
#pragma once

#include <string>

namespace quelm::ui {

// `makro_auto`: the file selection (".dat", existing files), then the run.
void makro_auto();

// The run on the file at `path`, as after the selection.
void makro_auto_run(const std::string& path);

}  // namespace quelm::ui
