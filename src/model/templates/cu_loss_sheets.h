// The conductor-loss data sheets "CU-Losses-1" (stator winding, outside) and "CU-Losses-2"
// (rotor winding, inside), and the conductor material sheet "conduct-data": their values
// between the parameter list and the model's data.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::model {

// par(1..14): conductor fill factor, relative conductor length core plus end winding (%),
// conductivity at 20 deg C (S/m), conductor layers, conductor height (mm), conductor
// temperature (deg C) of conductor set 1 or 2; E-modulus, Poisson value, damping factor,
// thermal conductivity and heat capacity of material entry 1 or 2; slot insulation (mm, also
// into the single copy the thermal material menu reads); wire diameter (mm) and single wires
// per conductor (stored truncated). direction 0 loads them after repairing the model's values:
// a fill factor above 1 or at most 0 becomes 0.5, a length below 21 % 100 %, a conductivity
// below 1 S/m 5.6e7 (set 1) or 4.54e7 (set 2), a layer count at most 1 becomes 1 and above 90
// 90. Any other direction stores without checks. gpar and ipar are not used.
void set_cu_losses_1(TplPar& par, TplGpar& gpar, TplIpar& ipar, int direction);
void set_cu_losses_2(TplPar& par, TplGpar& gpar, TplIpar& ipar, int direction);

// par(1..6): conductivity (S/m), relative permeability, temperature (deg C), temperature
// coefficient (%/K), specific weight (g/cm3; a loaded value below 1 or above 10 becomes 7.6)
// and relative conductor length (%) of the conductor material.
void set_conduct_data(TplPar& par, TplGpar& gpar, TplIpar& ipar, int direction);

// The copy of the slot insulation that holds the value stored last by either conductor sheet.
inline constexpr int kSlotInsulLastStored = 2;

}  // namespace quelm::model
