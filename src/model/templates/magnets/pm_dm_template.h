// The rotor "PM_DM": one rectangular magnet per pole in a radial slot under a bridge, with ears
// at the slot top, the hub down to the shaft and two air-gap band layers. Every generated pole
// is laid explicitly (right halves, then left halves), the whole model is meshed, and the iron
// (hub, the pole iron beside the slot, bridge) gets one subregion; magnets, pockets, ears and
// the band stay without material.
#pragma once

#include <string_view>

#include "model/templates/template_args.h"

namespace quelm::model {

inline constexpr std::string_view kPmDmName = "PM_DM";

// `nodechain_pm_dm`: par(1..10) Ri, RA, H1, BM, BN, H2, Ro, Rw (mm), relative node distance in
// the iron, mesh height (mm); gpar(3) reference angle (degrees); ipar(1) poles c on the full
// circle, ipar(2) poles generated (at most c). ierr 1 on a refusal (message) or a failed mesh;
// the model is then as it was at the call.
void nodechain_pm_dm(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
