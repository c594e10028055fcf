// The rotor of an induction machine with semi-closed bar slots ("ROTOR_SR_ASYN"): a ring of
// iron between the shaft and the air gap; each slot has an opening, a wedge zone, a leakage
// zone and one or two winding layers (with an intermediate layer) above a flat or rounded
// bottom. Built on the template frame: one half slot pitch, mirrored about the slot centre
// line, the winding zones closed across it, copied round the rotor; a two-layer air-gap band
// over the rotor when the model has none yet.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::model {

// par (mm, 1-based): 1 DA, 2 DI, 3 HS, 4 BS, 5 HK, 6 BN, 7 BNS, 8 HKR, 9 HO, 10 HCUO, 11 HZW,
// 12 HCUU, 13 relative node distance, 14 air gap, 15 relative permeability of the wedge zone,
// 16 iron length fraction. ipar(1), ipar(2): slots on the circle and generated (absolute
// values; a total of 0 takes gpar(1)); ipar(5): curve key of the iron. gpar(3): reference
// angle (degrees). Corrected values are written back into par. Every refusal and failure sets
// ierr to 1 with a message and leaves the model as it was.
void nodechain_rotor_sr_asyn(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
