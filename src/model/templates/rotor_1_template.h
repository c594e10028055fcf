// ROTOR_1: the slotted rotor of a universal (commutator) motor.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::model {

// par (mm): 1 RI1, 2 RI2, 3 RF1, 4 RF2, 5 RH1, 6 RH2, 7 RO, 8 SW, 9 TW, 10 AG, 11 density
// switch (1 high, negative ask, else low); ipar[0] slots on the circle, ipar[1] slots to build,
// gpar[2] reference angle (deg). Node chains only.
void nodechain_rotor_1(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
