// The stator for concentrated coils ("STATOR_KW"), or with the radii the other way round the
// rotor: per pitch a wound tooth in the middle, a slot for the coil sides on each side of it and
// half an unwound tooth at each pitch boundary. Built on the template frame: half a pitch with
// its air-gap band, its iron in one subregion, mirrored about the tooth axis, copied round the
// circle, value zero on the yoke arc; rebuilt coarser over the element limit.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::model {

// par (mm, 1-based): 1 RI air-gap radius, 2 RA yoke radius (RI > RA builds a rotor), 3 T1 tip
// height, 4 T2 tip to corner, 5 T3 corner to coil space, 6 HS coil space, 7 SW slot width,
// 8 KW corner width, 9 TW tooth width, 10 TB tooth width at the air gap, 11 relative node
// distance (a coarser one is written back after a rebuild), 12 height of the air-gap band,
// 13 slot closing switch. ipar(1) teeth on the circle, ipar(2) teeth generated; gpar(3)
// reference angle (degrees). The iron takes the yoke curve key of the parameter record.
// A refusal or failure writes its message, sets ierr to 1 and leaves the model as it was; no
// teeth to generate or no yoke radius are refused by the field (`tpl_refusal_text`).
void nodechain_stator_kw(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
