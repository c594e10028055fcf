// The iron-loss data sheets "FE-Losses-1" (stator, outside) and "FE-Losses-2" (rotor, inside):
// sixteen values between the parameter list and the model's data.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::model {

// par(1..16): base frequency (Hz) and base induction (T) of ch and cw, ch and cw (W/kg), the
// frequency coefficients of hysteresis and eddy currents, the induction coefficient, the
// material and field factor, the specific weight (g/cm3) and fill factor of the iron (loss set
// 1 or 2), E-modulus, Poisson value, damping factor, thermal conductivity and heat capacity
// (material entry 3 or 4), and the relative length of the iron in z in percent (kept as a
// fraction). direction 0 loads them from the model after repairing implausible values in the
// model (a base frequency outside 0.1..50000 Hz becomes 50000, a base induction outside
// 0.1..5 T 1.5, the coefficients outside 0.1..5 1, 2 and 2, a specific weight below 0.1 7.6; a
// value that is not a number stays); any other direction applies them. gpar and ipar are not
// used.
void fe_loss_sheet_1(TplPar& par, TplGpar& gpar, TplIpar& ipar, int direction);
void fe_loss_sheet_2(TplPar& par, TplGpar& gpar, TplIpar& ipar, int direction);

}  // namespace quelm::model
