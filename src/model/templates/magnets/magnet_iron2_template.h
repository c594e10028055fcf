// "Magnet Iron 2": an inner rotor with one flat magnet per pole in a pocket across the pole
// axis, the magnet off the axis between two side gaps of different widths (see
// magnet_iron2_layout.h). Built on the template frame: the whole pitch laid at once, the band
// over the pitch, the pole copied round the machine and the magnets of both groups defined,
// the wider gap changing ends from pole to pole.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::model {

// par (mm, 1-based): 1 RA, 2 RI (< RA), 3 HM, 4 BM, 5 DE (air under the magnet, below 0.01
// taken as 0 and written back), 6 BS (non-zero: air triangles at the pocket ends), 7 HS (iron
// over the pocket), 8 BR, 9 BL (side gaps; in the odd poles BR lies at the end towards the
// lower angles), 10 Br (T), 11 RS (shaft radius), 12 magnetisation kind (1 parallel, 2 radial,
// 3 Halbach; absolute value), 13 HA (pole contour), 14 relative node distance (raised by the
// element budget and written back), 15 air-gap band height. gpar(3): the start angle of the
// first pole sector (degrees). ipar(1), ipar(2): poles on the circle and generated. Every
// refusal and failure sets ierr to 1 with a message and leaves the model as it was.
void nodechain_magnet_eb11(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
