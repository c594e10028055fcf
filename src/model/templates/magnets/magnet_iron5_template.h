// "Magnet Iron 5": an inner rotor with one flat magnet bar per pole over a thin air layer,
// optionally cut into pieces, with rounded air pockets at the magnet ends, iron ribs beyond
// them and air notches between the poles (see magnet_iron5_layout.h). Built on the template
// frame: the whole pole laid, the band over the pitch, the pole copied round the machine and
// the magnets of both groups defined along their pole axes.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::model {

// par (mm, 1-based): 1 RA, 2 RI (< RA), 3 HM, 4 BM (narrowed to fit the pole), 5 DM (depth of
// the magnet's outer face under RA), 6 DE (air under the magnet; below 0.01 taken as 0 and
// written back), 7 BFE (rib width), 8 H_air (pocket height), 9 R1 (pocket corner radius), 10
// pocket kind (below 1 along the magnet, else walls perpendicular to the sector edge), 11
// number of magnet pieces (0: no magnets defined), 12 HA (pole contour), 13 B_air (pocket
// length), 14 relative node distance (raised by the element budget and written back), 15 air
// gap (negative: no band). gpar(3): the start angle of the first pole sector (degrees).
// ipar(1), ipar(2): poles on the circle and generated. Every refusal and failure sets ierr to
// 1 with a message and leaves the model as it was.
void nodechain_magnet_eb16(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
