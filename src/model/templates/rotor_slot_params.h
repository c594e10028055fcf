// The rotor slot templates that describe a slot in their own dimensions and leave the
// construction to the general slot generator `nodechain_s3`: ROTOR_8, ROTOR_KS2 and ROTOR_KS3.
// They hand the generator the rotor's inner diameter first and the rotor diameter second, so
// that it builds a rotor. Each conversion here is a pure function of the caller's record, as the
// stator ones in slot_template_params.h: checks, messages, the generator's record and the
// history place. Nothing here touches the model or the template state.
#pragma once

#include "model/templates/slot_template_params.h"
#include "model/templates/template_args.h"

namespace quelm::model {

// The rotor templates' own messages (the radii and count messages are the stator ones).
inline constexpr const char* kRotorMsgInnerAboveRotor = " DI > DR_RA ";
inline constexpr const char* kRotorMsgHeadAboveRotor = " HZ > DR_RA ";
inline constexpr const char* kRotorMsgFootBelowInner = " RZ < DS ";
inline constexpr const char* kRotorMsgFootAboveHead = " RZ > HZ ";
inline constexpr const char* kRotorMsgOpeningTooWide = " SW > DR_RA ";
inline constexpr const char* kRotorMsgAngleTooSmall = " Angle alpha too small ";

// ROTOR_8: DRA (rotor diameter), DI, RZ (radius of the tooth foot), HZ (radius of the tooth
// head), SW (opening width), BZ (tooth width), R1 (top radius), R2 (ground radius), winding
// layers (0..3, others 0), -, -, node distance, -, -, air gap. A tooth foot above the rotor
// radius is taken at the rotor radius.
SlotGenArgs rotor_8_slot(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar);

// ROTOR_KS2: DO, DI, ALPHA (flank angle, degrees), H, B (slot width at the top), SW, H1, H2,
// R1, R2, winding layers, node distance, air gap. The slot top is a line.
SlotGenArgs rotor_ks2_slot(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar);

// ROTOR_KS3: as ROTOR_KS2 without H2: DO, DI, ALPHA, H, B, SW, H1, R1, R2, winding layers, node
// distance, air gap. A top width below 2 R2 is taken as 2.2 R2.
SlotGenArgs rotor_ks3_slot(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar);

}  // namespace quelm::model
