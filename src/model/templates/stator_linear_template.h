// STATOR3_Linear: the slotted stator of a linear motor, a strip of equal slot cells along a
// straight line in the x-y plane (flat motor) or in the r-z plane (tubular motor).
#pragma once

#include <string_view>

#include "model/templates/template_args.h"

namespace quelm::model {

inline constexpr std::string_view kStatorLinearName = "STATOR3_Linear";
inline constexpr std::string_view kStatorLinearNoTeeth = " TOT_TOOTH = 0 ";

// `nodechain_slinear`: par (mm) 1 XO, 2 YO, 3 H, 4 H1, 5 H2, 6 SW, 7 HJ, 8 R1, 9 R2, 10 BZ,
// 11 TW, 12 relative node distance of the iron, 13 coordinate code (|code| 1 x-y on the x axis,
// above 1 r-z, below 1 x-y at YO), 14 mesh height of the air gap, 15 slot centre line (> 0);
// ipar[0] teeth in all, ipar[1] cells to build; gpar[2] reference angle (not used).
// Builds one half cell, meshes it, mirrors it about the slot centre line, copies the cell along
// the strip, sets value zero on the back of the yoke and leaves the strip's corners and counts
// for the mover and the air-gap join (`linmot_geom`, `linmot_airgap`, `airgap_corners`).
// ierr 1 on a refusal (message) or a failed mesh, mirror or copy; the model and the template
// words are then as they were at the call.
void nodechain_slinear(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
