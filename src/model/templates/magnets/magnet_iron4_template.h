// "Magnet Iron 4": a rotor with one flat magnet per pole buried across the pole axis, split into
// up to 51 pieces, with rounded air pockets at the magnet ends (see magnet_iron4_layout.h).
// Built on the template frame: the whole pitch laid and meshed, the band over the pitch, the
// pole copied round the machine and the magnets of both groups defined.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::model {

// par (mm, 1-based): 1 RA, 2 RI (RA > RI), 3 magnet height, 4 magnet width BM, 5 depth DM of
// the magnet below RA, 6 air layer under the magnet (below 0.01 taken as 0 and written back),
// 7 BFE (half the iron web between two pockets: 0 gives 1 mm, at least 0.5 mm), 8 pocket
// height H_air, 9 corner radius R1 (at most H_air / 3), 10 pocket orientation (below 1 along
// the magnet face, else along the pole axis), 11 pieces per pole (1 to 51), 12 magnetisation
// kind (1 parallel, 2 radial, 3 Halbach; sign dropped), 13 pole contour HA, 14 relative node
// distance (raised by the element budget and written back), 15 air-gap band height (negative:
// no band). gpar(3): the start angle of the first pole (degrees). ipar(1), ipar(2): poles on
// the circle and generated. Every refusal and failure sets ierr to 1 with a message and leaves
// the model as it was.
void nodechain_magnet_eb14(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
