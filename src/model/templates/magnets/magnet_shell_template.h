// MAGNET_SHELL: the stator of a permanent-magnet machine whose poles are shell magnets fixed to
// the inside of a round housing, with the housing and the outer air up to 2.5 times the housing
// radius; one pole laid by the shell layout, meshed, given its housing iron, copied round the
// machine by the template frame and its magnets given in two groups.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::model {

// `nodechain_magnet_shell` (macro group 3, entry 6).
// par (mm unless stated): 1 R1 inner radius of the magnets, 2 R2 radius of the outer arc,
// 3 R4 radius of the eccentric back (0: the housing circle), 4 E1 its eccentricity, 5 R3
// rounding radius, 6 magnet length in percent, 7 B1 magnet width, 8 H1 depth of the end chord
// below the housing (0: derived), 9 H2 height on the pole axis, 10 Rp housing radius, 11 A4
// angle of the outer arc in degrees (0: from R2), 12 Br (written with the remanence used), 13 D
// housing height, 14 orientation (1 parallel, 2 polar, 3 cos), 15 air gap for the node step.
// ipar: poles on the circle, poles to generate; gpar(3): angle of the first pole boundary
// (degrees). With nodes the density of the node chains is asked (High or Low, Low preset; a
// batch or script run takes the preset without asking). ierr := 1 when it refuses or fails
// (message; model as before).
void nodechain_magnet_shell(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

// The density answer of one attempt: 1 High, 2 Low. Asks only when chains get nodes and nobody
// runs a batch or a script.
int magnet_shell_density_answer();

}  // namespace quelm::model
