// MAGNET: rectangular surface magnets on the rotor iron and/or on the stator bore, built pole
// by pole from their dimensions, with the pole boundaries, the inner and the outer circle and
// the two mesh layers in the air gap; the closed node-chain loops of the whole model are then
// meshed. No material, magnetisation or boundary condition is given (the script does that).
#pragma once

#include <string_view>

#include "model/templates/template_args.h"

namespace quelm::model {

inline constexpr std::string_view kSmMeshFailed = " MAGNET: the model could not be meshed ";
inline constexpr std::string_view kSmOpenChains =
    " MAGNET: node chains with an open end, the model is not meshed ";

// `nodechain_ma`: par (mm) 1 Das, 2 hms, 3 bms, 4 D4s, 5 Drs, 6 magnets per stator pole,
// 7 hmr, 8 bmr, 9 D4r, 10 Drr, 11 Dir, 12 magnets per rotor pole, 13 relative node distance,
// 14 air-gap mesh height; ipar[0] poles on the full circle, ipar[1] poles to generate;
// gpar[2] the angle of the first pole boundary (degrees). ierr 1 on a refusal (message) or a
// failed meshing; the model and the template words are then as they were at the call. The
// pick distance is given back on every return.
void nodechain_ma(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
