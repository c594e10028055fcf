// The data sheets whose values reach the calculations, the drawing and the model's magnets:
// the FE control data ("FE-contr-data"), the magnet data ("Magnet-data") and the machine data
// of the PM synchronous machine ("RZV-Daten").
#pragma once

#include "model/templates/template_args.h"

namespace quelm::ui {

// par(1..18) of "FE-contr-data" in both directions (mode 0 fetches, any other stores):
// demagnetisation limit, hardcopy naming (0 automatic, 1 intact, -1 none), colour-scale
// maximum, moving side, iron-loss and force-density switches, graphics on, flux-line width
// (below 1 taken as 1, then rounded), flux-line count (below 1 taken as 10, above 100 as 100),
// result-file name in the log, movement step, nonlinear iterations, permeability mode,
// permeability error (%; `maxcop` is its hundredth), demagnetisation, energy force, air-gap
// element order and script export. A fetch shows the working settings (`load_fe_contr_data`)
// with the hardcopy naming of the hardcopy switches and brings the record up to them; a store
// sets the record and the working settings.
void set_fe_contr_data(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar,
                       int mode);

// par(1..9) of "Magnet-data": remanence (T), relative permeability, specific weight (g/cm3),
// temperature coefficients of Br and Hc (%/K), magnet temperature (deg C), conductivity
// (S/m), segment width and segment length (mm). Mode 0 fetches them (`load_magnet_data`).
// A store checks the segmentation against the magnets of the model (notices only, the values
// are stored in any case, the segment length after its correction), rewrites every magnet when
// the remanence, the permeability or a positive conductivity changed by more than 0.1 %, and
// keeps a permeability of 0 or below out of the model with a notice.
void set_magnet_data(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int mode);

// Stores the 17 values of "RZV-Daten" in the sheet's record (slots 19..21 the three template
// integers, the first the speed) and distributes them: winding connection, armature length,
// parallel windings, skew angle, magnet and conductor temperature, fill factor, conductor
// length, ch and cw of set 1, remanence and magnet permeability (below 1: 1.05). The stator
// conductivity is the material masks' conductivity; the skew sections and the stator and rotor
// markers are cleared.
void set_rzv_data(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar);

// The notices of the magnet sheet.
inline constexpr const char* kNoMagnetsNotice = "No magnets found in model!";
inline constexpr const char* kArmLengthZeroNotice = "Armature length is zero, please define first!";
inline constexpr const char* kSegmentDiffersNotice =
    "Magnet segment length and total magnet length differ largely!";
inline constexpr const char* kSegmentLimitedNotice =
    "Magnet segment length has been limited to total magnet length!";
inline constexpr const char* kWidthDiffersNotice =
    "Magnet segm. width differs largely from automatically identified!";
inline constexpr const char* kPermNotPositiveNotice =
    "Relative permeability must be above 0, the stored value stays!";
inline constexpr const char* kMagnetsModifiedText =
    "Properties of all permanent magnets have been modified.";

}  // namespace quelm::ui
