// What the script runtime offers the data commands of the model's magnets and windings: the
// winding flux in script units, the magnet scan, the permanent-magnet properties; and the
// script command `clear_fe_results`.
#pragma once

#include <string>

struct lua_State;

namespace quelm::qsl {

// The flux linkage of the winding (`lua_flux_winding_wk`; in a time-harmonic problem it also
// stores the winding's induced voltages), both parts per script unit of axial length (in an r-z
// model the whole ring's, unscaled): status 0 and an empty message. A model that holds no field
// solution (`calc::field_solution_held`) gives status 1 and the reason every field query gives
// (`calc::kNoFieldSolution`), both values 0 and the winding's stored voltages untouched. In a
// transient problem the caller asks it with the state of the last run in place.
int qsl_flux_winding(int key, float& flux_re, float& flux_im, std::string& message);
// Runs the magnet scan: 1 when the model has magnets, 0 when not, -1 when the scan failed (fewer
// than two elements).
int qsl_has_magnets();
// `set_pm_properties` with the values (-1 leaves a property as it is); returns its status.
int qsl_set_pm_properties(float remanence, float rel_perm, int direction_mode, float angle,
                          float conductivity, float rel_length);

// clear_fe_results(): resets the stored results; returns 0.
int qsl_clear_fe_results(lua_State* L);

}  // namespace quelm::qsl
