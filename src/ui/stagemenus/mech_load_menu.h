// The definition menu of a mechanical problem (mask MESTRES) and its calculation menu (mask
// MF_MECH1): node forces, surface pressures and volume force densities, the overlap of each
// press-fit joint, the speed and region temperatures, the surface forces of the magnetic field,
// resets, the attributes of nodes and regions, the calculations and their results. Every load
// goes through the back ends of the script commands. UNDO and QUIT / RETURN put back the last
// undo copy, which the menu takes on entry and at the start of the load, speed and
// temperature items.
#pragma once

namespace quelm::ui {

// `fem_mech_loads`: runs until QUIT / RETURN or SAVE / RETURN. A run that nobody can answer
// returns at once.
void fem_mech_loads();
// `fem_mech_calc`: the calculations until RETURN.
void fem_mech_calc();
// `import_surface_forces_menu`: the surface forces of the magnetic field as node forces; a
// failure on the message line.
void import_surface_forces_menu();
// `reset_se_temperatures`: the temperature input value 20 and every superelement at it.
void reset_se_temperatures();
// `reset_press_fit_joints`: every press-fit datum emptied and the joints found anew, each with
// the overlap 0.
void reset_press_fit_joints();

}  // namespace quelm::ui
