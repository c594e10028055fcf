// "Magnets_EMB": the node-chain outline of one half pole of a rotor with one magnet bar per
// half pole buried in the iron under a shaped pole surface (see magnets_emb_layout.h). The
// template lays chains only: no mesh, material, mirror or copy.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::model {

// par (mm, 1-based): 1 RI yoke radius, 2 RA, 3 H1 depth of the pole surface at the pole
// boundary, 4 H2 iron height below it, 5 H3 web between magnet and pole boundary, 6 H4 distance
// of the magnet's inner end from the pole axis, 7 BM magnet thickness, 8 HM magnet length,
// 9 RAI pole-surface radius (above RA: cosine surface), 10 relative node distance, 11 air gap.
// ipar(1): poles on the circle (ipar(2) is not read: one half pole is built); gpar(3): the
// start angle (degrees). A refusal writes its message, sets ierr to 1 and leaves the model as
// it was; so does a chain the store could not take.
void nodechain_magnets_emb(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
