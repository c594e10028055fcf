// "Magnet+Reluct": a rotor whose poles carry several flux-barrier layers, each with a central
// magnet across the pole axis and two magnet legs towards the rotor surface (see
// magnet_reluct_layout.h). Built on the template frame: the half pole mirrored about the pole
// axis, the band over the pole, the pole copied round the machine, the magnets of both groups
// defined, and the magnet area of one pole reported on row 22 besides the summary on row 23.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::model {

// par (mm, 1-based): 1 RA, 2 RI (negative: the angular step shrinks from layer to layer),
// 3 HM (magnet height), 4 BM (width of the central magnet pair; negative with fewer than 7
// poles: every layer is built like the first; rewritten with the width used), 5 DM (first
// layer above RI), 6 DM1 (between layers), 7 DE_M (iron web, below 0.01 taken as 0 and
// written back), 8 H1 (iron above the leg ends), 9 R1 (leg-end circles, at most HM / 1.5),
// 10 NC (circles per pole), 11 NS (layers, at least 2; one less is written back when a leg
// would reach the surface), 12 NM (pieces of the first leg, 1..5; negative: shrinking step),
// 13 HA (pole contour radius, 0.9 RA..RA), 14 relative node distance (raised by the element
// budget and written back), 15 air-gap band height. gpar(3): the start angle (degrees).
// ipar(1), ipar(2): poles on the circle and generated. Every refusal and failure sets ierr to
// 1 with a message and leaves the model as it was.
void nodechain_magnet_eb15(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
