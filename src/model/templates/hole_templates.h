// Rows of holes (cooling ducts, flux barriers) cut into a stator or rotor as node chains: every
// hole two circles of radii R1 and R2 stretched by B1 and B2 and joined by their outer
// tangents.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::model {

// HOLE_MULTI: sections of equal holes side by side on a circle, repeated round the circle.
void nodechain_hole_multi(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);
// HOLE_TEETH: one hole on every tooth centre line, built from halves in the two pitches.
void nodechain_hole_teeth(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);
// HOLE_GENERAL: single holes at equal angles round a circle.
void nodechain_hole_general(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
