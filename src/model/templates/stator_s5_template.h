// The salient-pole stator "STATOR_5": an iron yoke ring with poles reaching in to the bore (a
// straight pole body, a pole shoe with its face arc, rounded tips and side arcs), the winding
// regions between the poles and an outer ring without material outside the yoke. Built on the
// template frame: half a pole meshed, mirrored about the pole axis, copied round the circle,
// value zero on the outer arc.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::model {

// par (mm, degrees; 1-based): 1 RE outer ring radius, 2 RA yoke radius, 3 RP pole root radius,
// 4 RI bore radius, 5 E1 face arc centre below the origin, 6 R1 face arc radius, 7 R0 tip
// radius, 8 B1 shoe width, 9 B2 body width, 10 A3 winding angle, 11 E2 side arc centre above
// the origin, 12 R2 side arc radius, 13 relative node distance, 14 air gap. ipar(1) poles on
// the circle, ipar(2) poles generated; gpar(3) reference angle. The iron takes the yoke curve
// key of the parameter record. A geometry the pole cannot be built for is refused with a
// message and ierr 1 before any chain; a failed mirror or copy sets ierr 1; either way the
// model stays as it was.
void nodechain_s5(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
