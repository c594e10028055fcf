// "Magnet Iron V": an iron part with two magnet bars per pole in a V (see magnet_iron_v_layout.h),
// a rotor when the air-gap radius is the larger and a stator otherwise. Built on the template
// frame: the half pole mirrored about the pole axis, the pole copied round the machine and the
// magnets of both groups magnetised across their bars.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::model {

// par (mm, 1-based): 1 RA (air-gap side), 2 RI (yoke side; RI < RA rotor, RI > RA stator;
// rewritten when the V bottom moves it), 3 HM, 4 BM (magnet length along the leg; rewritten when
// cut to the pole), 5 ALPHA (opening angle of the V in degrees, at least 20; rewritten), 6 HS
// (iron bridge between the legs), 7 BR (iron between pocket and air-gap contour), 8 DE (air
// between magnet and pocket wall; below 0.2 none), 9 BS (> 0: air end triangles, else iron),
// 10 HA (radius of the pole contour arc; 0 or above RA: RA), 11 magnet pieces per leg (1 to 49),
// 12 Br (T), 13 relative node distance (raised by the element budget and written back), 14 RS
// (conducting shaft radius, rotor only), 15 air-gap band height (negative: no band).
// gpar(3): the angle (degrees) of the first pole's first side. ipar(1), ipar(2): poles on the
// circle and generated. Every refusal and failure sets ierr to 1 with a message and leaves the
// model as it was.
void nodechain_magnet_v(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
