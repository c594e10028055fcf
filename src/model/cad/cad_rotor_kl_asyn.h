// The cage rotor that scripts build through the CAD exchange (ROTOR_KL_ASYN): least version of
// this release.
#pragma once

#include <string>

#include "model/templates/template_args.h"

namespace quelm::model {

// `cad_rotor_kl_asyn`: the cage rotor of ROTOR_KL_ASYN from par(1..28), ipar(1) total slots,
// ipar(2) slots to generate, ipar(3) the rotor's curve key and gpar(3). Not built in this
// release: status 1 and "ROTOR_KL_ASYN is not available in this version" in `message`
// (blank-padded or cut to `message_length`); the model is not touched.
void cad_rotor_kl_asyn(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr,
                       std::string& message, int message_length);

}  // namespace quelm::model
