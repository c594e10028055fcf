// Templates without a slot generator of their own: STATOR_1, STATOR_2, ROTOR_2, ROTOR_3 and
// ROTOR_4 rewrite their dimensions for one of the two general slot generators; the cone-system
// entries other than the first build nothing.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::model {

void nodechain_stator_1(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);
void nodechain_stator_2(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);
void nodechain_rotor_2(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);
void nodechain_rotor_3(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);
void nodechain_rotor_4(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

// The parameter list of `nodechain_s3` that STATOR_1 and ROTOR_3 build their part from.
TplPar stator_1_slot_par(const TplPar& par);
TplPar rotor_3_slot_par(const TplPar& par);

// The empty cone-system entries (Mantel+Pol_R1, Konussystem 2, Mantel+Pol_R2, Konussystem 3,
// Mantel+Pol_R3): nothing is built, ierr is left as it came.
void nodechain_rot_motor_1(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);
void nodechain_stat_motor_2(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);
void nodechain_rot_motor_2(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);
void nodechain_stat_motor_3(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);
void nodechain_rot_motor_3(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
