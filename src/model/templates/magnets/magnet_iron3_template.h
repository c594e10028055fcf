// "Magnet Iron 3": an inner rotor with one flat magnet per pole across the pole axis, or a
// shallow V of two magnets, in an air pocket under the pole contour (see
// magnet_iron3_layout.h). Built on the template frame: the whole pitch laid and meshed, the band
// over it, the pole copied round the machine and the magnets of both groups defined.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::model {

// par (mm, 1-based): 1 RA, 2 RI (< RA), 3 HM (> 0), 4 BFE (bridge between the pockets of
// neighbouring poles), 5 DE (air under the magnets, below 0.01 taken as 0 and written back),
// 6 BS (non-zero: air triangles at the pocket ends, 0: iron), 7 HS (iron over the pocket, at
// least 0.5 mm), 8 BR, 9 BL (free pocket lengths at the start and end side), 10 RS (shaft
// radius; a shaft ring when below 0.98 RI), 11 number of magnets per pole (1 or 2; other
// values 1), 12 orientation (1 parallel, 2 polar, 3 Halbach; the sign is dropped, other values
// 1), 13 HA (pole contour), 14 relative node distance (raised by the element budget and written
// back), 15 air-gap band height.
// gpar(3): the start angle of the first pole sector (degrees). ipar(1), ipar(2): poles on the
// circle and generated. The remanence is the model's magnet default, the relative permeability
// the control word of the magnets. Every refusal and failure sets ierr to 1 with a message and
// leaves the model as it was.
void nodechain_magnet_eb13(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
