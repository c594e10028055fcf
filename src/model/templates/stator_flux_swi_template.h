// The flux-switching stator "STATOR_flswi": U-shaped iron segments with their teeth towards the
// air gap, a magnet between neighbouring segments and winding areas between the teeth; built
// as one unit (half a magnet, a tooth, the winding area and the yoke on each side of the magnet
// centre line), mirrored about the magnet centre line and copied round the circle, or along a
// line in the linear variant. The same routine builds the rotor-side variant (RA < RI), the
// two-sided variant (teeth and windings towards both radii) and the linear variant (pole
// distance par(12) > 0).
#pragma once

#include <string_view>

#include "model/templates/template_args.h"

namespace quelm::model {

inline constexpr std::string_view kFluxSwiName = "STATOR_flswi";

// Failures after the checks; the model is put back as it was.
inline constexpr const char* kFluxSwiWindowFailed = " Dimensions do not fit the drawing window ";
inline constexpr const char* kFluxSwiCopyFailed =
    " Mirror or copy of the unit failed: nothing built ";

// `nodechain_flux_swi`: par(1..12) RI, RA, BM (mm), NS magnet layers, TW, BW, HW (mm), winding
// shape (1 parallel, 0 V), relative node distance, air-gap band height (mm; 0: 2 mm, negative:
// no band), SI (> 0 two-sided), pole distance of the linear variant (mm); ipar(1) segments on
// the full circle, ipar(2) segment pitches to generate (at most ipar(1)); gpar(3) reference
// angle (degrees). ierr 1 when the dimensions are refused (with a message) or a window, mesh,
// mirror or copy step failed; the model is then as it was at the call.
void nodechain_flux_swi(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
