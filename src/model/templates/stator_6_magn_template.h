// The template routine of STATOR_6_MAGN (the layout is in stator_6_magn_layout.h).
#pragma once

#include "model/templates/stator_6_magn_layout.h"
#include "model/templates/template_args.h"

namespace quelm::model {

// `nodechain_stator_6_magn`: par (mm, degrees) 1 R1, 2 E1, 3 A2, 4 R2, 5 R3, 6 A3, 7 B1, 8 H1,
// 9 H2, 10 RP, 11 A4, 12 R4, 13 D, 14 B2 (0 = circular housing), 15 air gap; gpar[2] reference
// angle (deg); ipar[0] poles on the circle, ipar[1] poles generated. Asks for the node density
// (batch: the preset Low). ierr := 1 on a refusal (nothing built) or a failed chain (the model is
// put back); left alone after a build.
void nodechain_stator_6_magn(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
