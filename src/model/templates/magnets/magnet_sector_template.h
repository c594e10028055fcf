// "Magnet-Sector": surface magnets on the rotor (RA > RI, magnets outside the yoke) or on the
// stator bore (RA < RI), one pole laid whole by the magnet-sector layout, meshed, given its iron,
// shaft and magnet materials and copied round the machine by the template frame.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::model {

// `nodechain_magnet_sector` (macro group 3, entry 1).
// par (mm unless stated): 1 RA magnet surface radius, 2 RI yoke radius, 3 HM magnet height,
// 4 width (> 0 percent of the pole pitch, < 0 chord in mm), 5 band height (< 0 no band),
// 6 relative node distance, 7 shaft radius, 8 sections (1..50), 9 radius of the iron between
// the magnets, 10 magnet length in percent, 11 magnetisation (+-1 parallel, 2 radial, +-3
// Halbach), 12 type (1..5), 13 surface radius HA, 14 bridge height, 15 bridge width,
// 16 shaft conductivity (S/m; <= 0 that of the conductor data, `conduct`; the shaft takes the
// curve key `mcvkey_mshaft` of the template record and the relative permeability `conrelperm`
// of the conductor data). ipar: poles, poles to generate; gpar(3): angle of
// the first pole boundary (degrees). Corrected values are written back into par(1), par(4),
// par(6) and par(9). ierr := 1 when it refuses or fails (model as before).
void nodechain_magnet_sector(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
