// The flat-magnet rotors ROTOR_1PM, ROTOR_3PM, ROTOR_11PM and ROTOR_31PM: every pole carries one
// flat magnet (or three side by side with iron webs between them) in a pocket below the rotor
// surface, with flux barriers and an outer bridge at the pole boundaries, a yoke down to the
// shaft and up to two cooling channels on each pole axis. One pole is laid as node chains,
// the whole model is meshed, iron and magnets are assigned and the pole is copied round.
#pragma once

#include "model/templates/magnets/rotor_pm_layout.h"
#include "model/templates/template_args.h"

namespace quelm::model {

inline constexpr const char* kRotorPmMeshFailed = " Error in mesh generation ";
inline constexpr const char* kRotorPmCopyFailed = "Error in Rotate, delete all Nd-chains";

// `nodechain_rotor_pm`: `variant` is kRotorPm1, kRotorPm3, kRotorPm11 or kRotorPm31 (the
// parameter list and the magnets per pole). par in mm in the order of the variant's mask;
// ipar(1) poles on the full circle (even), ipar(2) poles to generate (at most ipar(1));
// gpar(3) the angle of the sector start (degrees). A refusal writes its message and sets ierr
// to 1 with nothing built; a failed mesh or copy sets ierr to 1 and puts the model back.
void nodechain_rotor_pm(TplPar& par, TplGpar& gpar, TplIpar& ipar, int variant, int& ierr);

}  // namespace quelm::model
