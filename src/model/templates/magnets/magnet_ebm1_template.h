// Magnet_ebm1: the whole cross-section of a small single-phase permanent-magnet machine, built
// one pole pitch at a time: an inner stator with one tooth and one coil per pitch (rounded root
// and shoe corners, an eccentric tooth tip), two rows of air-gap mesh, an outer rotor with one
// surface magnet per pole, its yoke and an outer air ring. The pitch is meshed, given its iron,
// its coil and value zero on the inner and the outer circle, copied round the machine with the
// coil reversed from tooth to tooth, and its magnets alternate pole by pole. A part of the
// machine gets the periodic condition between its sides. A model grown past the element budget
// is built again with a coarser node density.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::model {

// `nodechain_single_magnet`: par (1-based, mm unless said): 1 RI, 2 HJ, 3-6 corner radii R1 to
// R4, 7 TW, 8 H, 9 H2, 10 H3, 11 SW, 12 RA, 13-15 DR1 to DR3, 16 BETA2 (deg), 17 BK (at least
// 0.1, written back), 18 RM, 19 HM, 20 BM (deg), 21 LM (%), 22 magnet relative permeability,
// 23 Br (T), 24 orientation code (1 parallel, 2 polar, +-3 Halbach), 25 HR, 26 rotor-yoke iron
// length (%), 27 RU, 28 relative node density (a rebuild writes the coarser one back), 29
// turns per coil, 30 coil current (A). ipar(1) poles and teeth on the circle, ipar(2) the number
// to build; gpar(3) the reference angle (deg). Every refusal and failure sets ierr to 1 with a
// message and leaves the model as it was; the pick distance is given back on every return.
void nodechain_single_magnet(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

// The element budgets of the rebuild: a model that had at most 9 elements before the call gets
// the smaller one. A pass whose pitch times the number of pitches would exceed the budget is
// built again with the node density raised by 0.25 (0.5 above 2.5); after three passes with
// an unchanged count the last one is kept.
struct Ebm1Budget {
  long small_model = 24500;
  long large_model = 52500;
};

// `nodechain_single_magnet` under other budgets.
void single_magnet_budgeted(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr,
                            const Ebm1Budget& budget);

}  // namespace quelm::model
