// The template "GWStator_auto": a meshed permanent-magnet machine with a slotted stator gets a
// fundamental-wave stator (the template GWStator, a slotless stator whose current sheet holds
// only the fundamental) in place of the real one, calibrated so that the substitute gives the
// air-gap fundamentals of the real stator: per current step the air gap is widened until the
// magnets' fundamental matches, and the turns are scaled until the armature's fundamental at
// unit current matches. The factors go to the table "<model>.GWS", the protocol to
// "GWSTAT.LOG" and the air gap, turns and phases into "MAKRO_AUTO_GW.dat", a copy of the
// design macro's input file "MAKRO_AUTO.dat". The calibration takes the air-gap field on the
// force-path circle in the middle of the air-gap mesh (`fc_radius` = RA_ROT + 0.75 H; the gap is
// 1.5 H). A batch run never waits: a radius to be picked is refused, a message box answers at
// once.
//
// The run has two halves sharing gws_run.h: this one (radii, pole pitches, stator windings,
// the d axis against the slots, the harmonics of the real stator per rotor position and current
// step, referred to the unturned rotor) and the substitution of gws_substitute.cpp (windings and
// chains beyond the rotor removed, GWStator built and joined, per current step the real load
// field frozen on the gap ring, the gap widened and the turns scaled, the factors written).
#pragma once

#include "model/templates/template_args.h"

namespace quelm::calc {

// par (1-based): 1 RA_ROT, 2 RI_ROT, 3 RA_STAT (mm; 0 picks a node of the model, refused in
// batch), 4 H, the air-gap mesh height, two thirds of the air gap (mm; 0 picks the inner node
// of the stator), 5 and 6 the mesh factors of the air gap and of the rest, 7 the largest
// current (A rms), 8 the current steps (>= 0), 9 the rotor positions (>= 1; below 0 one per
// air-gap division of a slot pitch, plus one), 10 the current angle beta against the q axis
// (degrees). gpar(3): the reference angle (degrees); ipar(1), ipar(2): the pitches on the
// circle and in the model. Afterwards par(1..8) hold the parameters of the GWStator built.
// ierr 1 when the run ended before the substitute was in place and calibrated (refused radii,
// no windings, a failed field solution, template, join or calibration step); the message says
// why, and the model, the machine data, the solution controls and par, gpar, ipar are as they
// were at the call.
void gwstator_auto(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& ierr);

// Whether the last run of `gwstator_auto` changed the machine (the design macro reads it).
bool gwstator_auto_changed();

}  // namespace quelm::calc
