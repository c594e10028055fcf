// The model's current values of the FE control data sheet ("FE-contr-data") and the magnet
// data sheet ("Magnet-data"), as the data-sheet step hands them to the template dialog and the
// parameter fetch.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::ui {

// The eighteen lines of "FE-contr-data" from the FE control data and the switches of the
// calculations: demagnetisation limit (the one in use, of the loss data), hardcopy naming, colour-scale maximum, the moving side
// (1 outside), iron-loss and force-density switches, graphics on, flux-line width and count,
// result-file name in the log, movement step, nonlinear iterations, permeability mode (from
// `permode`), permeability error, demagnetisation, energy force, air-gap element order (its
// nearest whole number, 0 taken as 1) and script export. Afterwards the record mirrors the
// shown hc_min, allow_draw, name_bch_log, perm_mode and el_order_ag. par(19..30) are left.
void load_fe_contr_data(model::TplPar& par);

// The nine lines of "Magnet-data" from the magnet data: remanence, relative permeability,
// specific weight (outside 1..10 g/cm3 it becomes 7.6 in the model first), the temperature
// coefficients of Br and Hc, magnet temperature, conductivity, and the segment width and
// length in mm (the width found by the magnet scan while none is given; the armature length
// while no segment length is given).
void load_magnet_data(model::TplPar& par);

}  // namespace quelm::ui
