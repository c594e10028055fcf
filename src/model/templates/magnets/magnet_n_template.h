// MAGNET_N: an inner-rotor machine whose poles carry rows of flat (bread-loaf) magnets, nr per
// pole on the rotor surface and ns per pole on the stator bore. Each part is laid as one meshed
// pole pitch (magnets, the air between them and against the pole sides, the yoke and on the
// rotor a conducting shaft ring), given its materials and value zero on its far circle, and
// copied round the machine with every copy's magnets reversed, so that the poles alternate.
// The rotor is built first, then the stator. A model grown past the element budget is built
// again with a coarser node distance in the iron.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::model {

inline constexpr const char* kMaNMeshFailed = " MAGNET_N: a region could not be meshed ";
inline constexpr const char* kMaNCopyFailed = "Error in Rotate, delete all Nd-chains";

// `nodechain_ma_n`: par (mm, 1-based): 1 Das, 2 hms, 3 bms, 4 Dss, 5 ns (truncated), 7 hmr,
// 8 bmr, 9 Drr, 10 Dir, 11 nr (truncated), 12 shaft diameter, 13 relative node distance in the
// iron (at least 0.6; a rebuild writes the coarser one back), 14 mesh height of the air gap.
// ipar(1) poles on the circle, ipar(2) poles generated; gpar(3) the angle of the first pole side
// (degrees). Corrected widths and counts are written back into par. Every refusal and failure
// sets ierr to 1 with a message and leaves the model as it was; the pick distance is given back
// on every return.
void nodechain_ma_n(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
