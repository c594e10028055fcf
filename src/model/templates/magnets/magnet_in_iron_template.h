// "Magnet in Iron": an iron part with one flat magnet per pole in a pocket across the pole axis
// (see magnet_in_iron_layout.h), a rotor when the air-gap radius is the larger and a stator
// otherwise. Built on the template frame: the half pole mirrored about the pole axis, the band
// over the pitch, the pole copied round the machine and the magnets of both groups defined.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::model {

// par (mm, 1-based): 1 RA, 2 RI (RI < RA rotor, RI > RA stator), 3 HM, 4 BM, 5 DE (air under
// the magnet, below 0.01 taken as 0 and written back), 6 BS (non-zero: air triangles at the
// magnet ends), 7 HS, 8 Br (T), 9 RS (shaft radius), 10 magnetisation kind (1 parallel, 2
// radial, +-3 Halbach), 11 HA (pole contour), 12 BH, 13 BW (hole bridges), 14 relative node
// distance (raised by the element budget and written back), 15 air-gap band height.
// gpar(3): the start angle of the first pole sector (degrees). ipar(1), ipar(2): poles on the
// circle and generated. Every refusal and failure sets ierr to 1 with a message and leaves the
// model as it was.
void nodechain_magnet_eb1(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
