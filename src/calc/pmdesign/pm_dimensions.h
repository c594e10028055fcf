// `pm_dimensions`, the routine of the template "pm_motor_d": the pre-dimensioning of a PM
// synchronous machine from 26 rated and design values, par(1..26): PN [kW], UN [V], FN [Hz],
// p, M1, Q, fsav [kN/m²], lambda = l/taup, Bd, Bt, By [T], coil span W (0 full pitch), layers
// NL, air gap [mm], efficiency [%], cos(phiN), fill factor, pole arrangement IP (1 magnets
// inside, 2 outside), magnet arrangement IM (1..9), Br [T], Hc [kA/m], magnet width [%],
// Ui/U ratio, J [A/mm²], magnet height factor, centre line of a two-layer slot.
//
// It writes, in this order, the design file "MAKRO_AUTO.dat", the template parameter sets,
// "<model>.ein" (TAVEX) and "<model>.SDA" (VELTOR) and the winding set, and adds the FE
// control data, the sets and the winding to the model script. A refused input or design is
// its message and ierr 1, nothing written; `par` comes back as it went in. A parameter set not
// read back for the design file (its refusal on the message line) gives ierr 1 too: the design
// file is removed and the program files after it are not written.
#pragma once

#include "model/templates/template_args.h"
#include "calc/pmdesign/pm_design_data.h"
#include "calc/pmdesign/pm_design_services.h"

namespace quelm::calc {

// `services` writes the parameter sets and the model script blocks (see PmDesignServices).
void pm_dimensions(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& ierr,
                   const PmDesignServices& services);

// The checks and the sizing alone (messages included); false when refused.
bool pm_size_machine(const model::TplPar& par, PmDesign& d);

}  // namespace quelm::calc
