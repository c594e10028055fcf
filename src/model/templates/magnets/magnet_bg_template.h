// The rotor "Magnet_BG": poles with the magnet in a V-shaped iron pocket, built one pole after
// the other, each in its own turned frame (no copies). A machine may be built in several calls:
// the pole counter, the machine's radii, V angle and ray points carry over from call to call,
// and each call writes the angle behind its last pole into gpar(3), from where the next call
// continues. A reference angle of 0 starts a new machine.
#pragma once

#include <string_view>

#include "model/templates/magnets/magnet_bg_layout.h"
#include "model/templates/template_args.h"

namespace quelm::model {

inline constexpr std::string_view kMagnetBgName = "Magnet_BG";

// The machine under construction (`TemplateState::magnet_bg_progress`).
MagnetBgProgress& magnet_bg_progress();

// Whether a call at the reference angle `theta0_deg` continues the machine under construction
// (an angle above 0 while some but not all of its poles are built). Such a call adds its poles
// to the model, whatever else it holds: a stator beside the first poles does not make the
// machine complete, and it starts no new one.
bool magnet_bg_continues(double theta0_deg);

// The magnets' length in per cent of the armature length (par(13)) as the program-wide magnet
// segment length (`kWordMagnLength`, metres): one segment over the magnets' whole length. An
// armature length of 1 mm or less (the results per millimetre) gives the per cent nothing to be
// taken of: the segment length stays as it is then. The script reader and the template menu
// both set it so before the template runs.
void magnet_bg_segment_length(float magnet_length_percent);

// `nodechain_magnet_bg`: par(1..15) DA, DI, DB (mm), AP (degrees), DR (mm), AH (degrees), DK,
// HM, BM, DBM, RM, DYM (mm), magnet length (%), RM_C (mm), AM (degrees); gpar(3)
// the reference angle (degrees; 0 starts a new machine), overwritten with the angle behind the
// last pole built; ipar(1) poles P of the machine, ipar(2) poles G to build in this call.
// ierr 1 on a refusal (message) or a failed mesh; the model and the machine under construction
// are then as they were at the call.
void nodechain_magnet_bg(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
