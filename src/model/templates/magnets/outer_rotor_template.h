// The outer rotor "QB_RT_extern": a rotor can outside and, facing the air gap at its inner
// radius, two magnets of opposite polarity per sector, magnetised along the sector axis. The
// half sector is laid, meshed, mirrored and copied round the machine; the can carries value zero
// on its outer circle. The rotor lies outside the air gap, so it leaves its corners where an
// outer part leaves them for the join.
#pragma once

#include <string_view>

#include "model/templates/template_args.h"

namespace quelm::model {

inline constexpr std::string_view kOuterRotorName = "QB_RT_extern";

// `nodechain_qb_rotor_extern`: par(1..9) RI, RA, RR, NZ, Med (mm), Beta_RI (degrees), mesh
// height (mm), Br (T), muer; gpar(3) reference angle (degrees); ipar(1) sectors p on the full
// circle, ipar(2) sectors generated (at most p). ierr 1 on a refusal (message) or a failed mesh,
// mirror or copy; the model is then as it was at the call.
void nodechain_qb_rotor_extern(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
