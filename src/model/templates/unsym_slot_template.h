// The slotted part with unsymmetric slots ("STATOR_7", "STAT/ROT_7"): the two teeth beside a
// slot have different widths, B1 and B2, with parallel flanks, and the slot opening lies at
// the head of the B2 tooth. A yoke diameter above the air-gap diameter builds a stator, below
// it a rotor. Built on the template frame: one slot pitch from the centre line of a B1 tooth to
// that of the next B2 tooth, mirrored about the B1 tooth into a sector of two slots, copied
// round the origin; the two-layer air-gap band in front of it when the model has none yet.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::model {

// par (mm, 1-based): 1 D (yoke side), 2 DR (air-gap side), 3 H total slot height, 4 H1 and
// 7 H4 depths of the opening's flanks (B1 side, B2 side), 5 H2 and 6 H3 depths of the top
// corners of the B2-side and B1-side walls, 8 R1 top and 9 R2 bottom corner radii, 10 SW
// opening chord, 11 B1, 12 B2 tooth widths, 13 B3 half head width of the B2 tooth, 14
// relative node distance (raised and written back when the part exceeds the element limit),
// 15 air gap (negative: no band). gpar(3): start angle (degrees). ipar(1): slots on the
// circle, ipar(2): two-slot sectors generated (at most ipar(1) / 2). Every refusal and failure
// sets ierr to 1 with a message and leaves the model as it was.
void nodechain_r7(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
