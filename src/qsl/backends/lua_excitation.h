// Excitation of the model by script: the current or voltage of a winding carried down to its
// subregions and superelements, and a current density imposed on the superelement or the
// subregion at a point. Messages cut to 60 characters; a failure changes nothing.
#pragma once

#include <string>

namespace quelm::qsl {

// The winding current (A, real and imaginary) into the winding; each subregion gets the
// winding's colour, the area of its elements and the current (its voltage 0), its
// superelements the density current x turns x direction / area (turns: those the subregion
// carries, `coil_side_turns`; 0 for an area of 0) and no velocity. Status 1 "WBKEY = 0 or no
// windings in modell" or "Winding key wrong".
void lua_def_curr_wdg(int key, float cur_re, float cur_im, int& status, std::string& message);
// The winding voltage (V) into the winding, the voltage per turn (over the winding's turns per
// coil side, `winding_turns_per_side`) into each subregion, no velocity in their superelements.
// Statuses as lua_def_curr_wdg, and 1 "Winding has no turns" for a winding whose coil sides
// carry no turns.
void lua_def_volt_wdg(int key, float volt_re, float volt_im, int& status, std::string& message);

// After a change of the winding's kind: coil sides no longer fed by their current hold no
// current density (the solution would count it beside the winding's own unknown), and coil
// sides that have become current-fed take the winding's current again (as lua_def_curr_wdg).
// Nothing changes when the feeding stays what it was; `was_current_fed` is that before the
// change.
void lua_refeed_winding(int key, bool was_current_fed, int& status, std::string& message);

// Current density J (A/mm^2) of the superelement at the point: no curve, no conductivity, no
// velocity, conductor kind 1, J x 1e6 A/m^2 real and 0 imaginary. Status 2 " No mesh at
// pointer location " or "Data error: Goto Mesh: Delete Mesh, Define Mesh new ".
void lua_def_currdens_se(float x, float y, float j, int& status, std::string& message);
// The same for every superelement of the subregion at the point (conductor kind kept). Status 1
// " No subregion at pointer location ", 2 the data error.
void lua_def_currdens_sr(float x, float y, float j, int& status, std::string& message);
// The subregion at the point when there is one, else the superelement.
void lua_def_currdens(float x, float y, float j, int& status, std::string& message);

}  // namespace quelm::qsl
