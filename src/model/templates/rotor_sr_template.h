// The switched-reluctance part "ROTOR_SR": salient poles with parallel flanks, an optional tip
// fillet, a flat slot bottom, an optional iron layer under the slots and the slot air up to the
// air-gap contour. Inner part (poles outward) or outer part (poles inward, the stator of the
// model), single- or double-sided (a ring with poles on both sides), rotary or linear, with a
// pole or a slot centre at the reference angle.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::model {

// par (mm, 1-based): 1 shaft radius, 2 slot-bottom radius, 3 rotor (air-gap) radius, 4 air gap,
// 5 pole arc (% of the pitch), 6 pole taper (degrees, at most 45), 7 tip fillet radius, 8
// relative node distance (at least 0.2), 9 begin (rounded; >= 1: a slot centre at the reference
// angle), 10 double-sided when not 0, 11 linear pole pitch (> 0: linear). ipar(1), ipar(2):
// poles on the circle and poles generated (clamped to the first); gpar(3) reference angle.
// Every refusal or failure sets ierr to 1 with a message and leaves the model, the template
// words and the history as they were; the pick distance is restored on every way out.
void nodechain_rsr(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
