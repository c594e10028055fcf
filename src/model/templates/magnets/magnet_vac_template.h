// "Magnet-VAC": curved surface magnets on a rotor (RA > RI) or on a stator bore (RA < RI), with
// air pockets between the magnets, an optional air lens under each magnet, flux-barrier holes
// with iron bridges and a conducting sleeve; one pole laid whole by the magnet-VAC layout,
// meshed, given its materials and copied round the machine by the template frame.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::model {

// `nodechain_magnet_vac` (macro group 3, entry 8).
// par (mm unless stated): 1 RA radius of the magnet surface on the pole axis, 2 RI yoke radius
// (RI < RA rotor, RI > RA stator), 3 HM5 depth of the flank corners below RA, 4 width (> 0 per
// cent of the half pole pitch, < 0 chord in mm), 5 HM magnet height on the axis, 6 Ra1 radius
// of the outer surface (0: RA), 7 Ra2 radius of the back (0: concentric), 8 Br (T), 9 magnet
// length (per cent), 10 orientation (1 parallel, 2 polar, +-3 Halbach), 11 relative node
// distance in iron, 12 inner radius of the conducting sleeve, 13 bridge height, 14 bridge
// width, 15 band height (2/3 of the air gap). ipar: poles, poles to generate; gpar(3): angle of
// the first pole boundary (degrees). The width built is written back into par(4), the relative
// node distance of a coarser rebuild into par(11). ierr := 1 when it refuses or fails (model as
// before).
void nodechain_magnet_vac(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
