// Stator_OFRUN and Stator_S41: an open stator slot with a wedge, described by the dimensions a
// designer measures (air-gap diameter, winding height, wedge overhang, slot-bottom diameter)
// and built by the two-layer slot generator `nodechain_s4`. Only stators: the air-gap diameter
// must not exceed the outer diameter.
#pragma once

#include "model/templates/slot_template_params.h"
#include "model/templates/template_args.h"

namespace quelm::model {

inline constexpr const char* kS41MsgTooHigh = " DI+ 2H + 0.5*DK > DA ";

// The checks and the generator's record, a pure function of the caller's record: DO, DI, H
// (winding height), H1 (opening depth), H2 (wedge section height), R2 (wedge section radius),
// DK (round slot bottom diameter, 0: flat bottom), B1 (wedge overhang on each side), BS (slot
// opening), BN (slot body width), winding layers, relative node distance, air-gap band
// height; gpar(3) reference angle; ipar(1), ipar(2) slot counts. The generator's record is
// that of `nodechain_s4` (15 dimensions).
SlotGenArgs stator_s41_slot(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar);

// The template routine: checks, lets `nodechain_s4` build the stator from the converted record
// and records its own call (with its 13 dimensions) in the stator's history slot.
void nodechain_stator_s41(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
