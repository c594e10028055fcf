// The inner stator "QB_ST_intern": the stator lies inside the air gap (its outer radius RA faces
// the rotor) with alternating main and secondary teeth. One sector of four tooth pitches (a
// period of two pitches and its mirror image) is laid, meshed and given iron; the inner contour
// gets vector potential zero and the sector is copied round the machine.
#pragma once

#include <string_view>

#include "model/templates/template_args.h"

namespace quelm::model {

inline constexpr std::string_view kQbStatorName = "QB_ST_intern";
inline constexpr const char* kQbStatorFewTeeth = "Number of tooth must be equal or larger than 8";
inline constexpr const char* kQbStatorBadShape =
    " Dimensions do not give a stator (RI < RB < RA - HT_HaZ/HT_NeZ, R_ST_HaZ, widths, BA/HA) ";

// `nodechain_qb_stator_intern`: par(1..14) RI, RA, R_ST_HaZ, HT_NeZ, HT_HaZ, RB, TW_NeZ,
// TW_HaZ, Sw, HW_NeZ, BA, HA, HTIP_Z, mesh height (mm); gpar(3) reference angle (degrees);
// ipar(1) teeth on the full circle (at least 8), ipar(2) teeth generated. Q = 0, N = 0 or
// RA < 1e-6 m return without building. ierr 1 on a refusal or a failed copy; the model is then
// as it was at the call.
void nodechain_qb_stator_intern(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
