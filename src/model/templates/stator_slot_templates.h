// The slot templates that build through the general slot generator `nodechain_s3`: each checks
// and converts its dimensions (slot_template_params.h), lets the generator build the part and
// then records its own call in the template history in place of the generator's entry.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::model {

// STATOR_KS1 ("  STATOR SLOT KS-DEFINITION 1").
void nodechain_stator_ks1(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);
// STATOR_KS2 ("  STATOR SLOT KS-DEFINITION 2").
void nodechain_stator_ks2(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);
// STATOR_KS3 ("  STATOR SLOT KS-DEFINITION 3").
void nodechain_stator_ks3(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);
// STATOR_BG ("   STATOR_BG (DA>DI) ROTOR_BG (DA<DI)").
void nodechain_stator_bg(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);
// STATOR_ASYN as a plain template: the induction-machine stator in mode 1, its yoke-arc count
// dropped, the iron the current curve with permeability 1000.
void nodechain_stator_asyn(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
