// The rotor slot templates that build through the general slot generator `nodechain_s3`: each
// checks and converts its dimensions (rotor_slot_params.h), lets the generator build the rotor
// and then records its own call in the rotor's history slot in place of the generator's entry.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::model {

// ROTOR_8 ("  ROTOR SLOT Tarvo-DEFINITION"): the slot between the tooth foot and head radii.
void nodechain_rotor_8(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);
// ROTOR_KS2 ("  ROTOR SLOT KS-DEFINITION 2"). Its entry is recorded before the generator as
// well, so that a build the generator refuses keeps the call.
void nodechain_rotor_ks2(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);
// ROTOR_KS3 ("  ROTOR SLOT KS-DEFINITION 3").
void nodechain_rotor_ks3(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
