// The result menu of the mechanical problem (mask MF_CGRME, "Color Gradation Functions"): the
// deformed mesh coloured by displacement, the nine stress quantities and the joint forces;
// with the colour-gradation choice of mask MFMEEV for the stress plots. In batch mode the
// menus never wait: they take their preset answers.
#pragma once

#include <cstdint>
#include <vector>

namespace quelm::ui {

// `mech_result_menu`: refuses with " No results, execute first calculation!!" on the message
// line while no mechanical result is valid; otherwise runs the menu until RETURN.
void mech_result_menu();

// `mech_result_choice` = `mech_gradation_menu`: on MF_CGRME the chosen item 1..12 from `item`
// (12 RETURN; batch mode: 12).
int mech_gradation_menu(int item);
inline int mech_result_choice(int item = 1) { return mech_gradation_menu(item); }

// `mech_eval_quant`: mask MFMEEV for quantity 1..9 (" Sigma_x" ...) or of the thermal plots
// 10..12 (" Temperature", " Losses distr", " Heatflow dens"): region 1 " Total" or 2
// " Range" (in/out), range 0 Default or 1 Set (out); with Set, LOW and HIGH until HIGH > LOW.
// Returns the status (0).
int mech_eval_quant(int quantity, int& region, int& range, float& low, float& high);

// The menu items.
void draw_displacement_mech(float scale);
void draw_tension_mech(int code);
void draw_joint_forces_item();

}  // namespace quelm::ui
