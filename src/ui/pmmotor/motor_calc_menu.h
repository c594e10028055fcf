// The menu of machine calculations of the field stage ("Motor Calc.Function", mask MF_MOTOR over
// MFFIELDD): the multiple calculation, the PM and reluctance motor simulation, the parameter
// dialogs of the commutator, universal, alternative Ld-Lq and 3-D macros, the turbogenerator,
// the identifications, the 3-D mesh export, the redraw of the PM motor results, the transient
// short circuit with reversed magnets and the fast calculation functions.
#pragma once

#include <string>

#include "ui/field_masks.h"

namespace quelm::ui {

// What the field stage hands the menu (by reference, as it passes them).
struct MotorMenuArgs {
  float period = -1.0f;   // movement period: to the multiple calculation and from the simulation
  float pass_1 = 0.0f, pass_2 = 0.0f;  // handed to the simulation unread
  std::string title = std::string(80, ' ');  // calculation title; the simulation sets its own
  float current = 0.0f;   // peak current of the simulation's motor data
  int status = 0;         // set to 0 by the simulation item
  int group = 0;          // the macro group the slot-parameter dialogs leave
  int error = 0;          // boundary-condition check and curve loading
  int plot_mode = 0;      // field plot of the multi-position runs; 0 for the identification
  int position = 1;       // the item highlighted first; items 1-7 and 11 store theirs
};

// The values of the slot-parameter dialogs the menu opens, kept for the whole run.
MotorMenuParams& motor_menu_params();

// `fem_motor_menu`: the menu until RETURN, or until an item that cannot run leaves it (no
// winding for the simulation or the identification, a curve-loading error for the
// turbogenerator).
void fem_motor_menu(MotorMenuArgs& a);

// The item a position cell opens the menu on: 1 for a value above 10 or below 0.
int motor_menu_first_item(int position);

// `fem_trans_short_circuit`: the flux linkages of the windings, the winding subregions marked,
// the magnets reversed and the field solved; the user evaluates it, then keeps it ("Save
// transient model ? ( No/Yes )", Yes) or gets the model of before back. A boundary-condition
// error gives the model of before back at once and says so.
void fem_trans_short_circuit();

}  // namespace quelm::ui
