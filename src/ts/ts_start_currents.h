// Start currents by averaging: after a transient run the mean current of every winding over a
// time window is subtracted from its current in the time-stepping buffer, so that the next run
// starts without the direct component.
#pragma once

#include <string>

#include "base/status.h"

namespace quelm::ts {

inline constexpr const char* kTsWindowOrderMsg = "t_to must be greater then t_from";
inline constexpr const char* kTsWindowEarlyMsg = "t_from to small (no simulation data)";
inline constexpr const char* kTsWindowLateMsg = "t_to to graet (no simulation data)";
inline constexpr const char* kTsMethodMsg = "Method not defined";

// `avg_wdg_current`: the mean current of winding `key` over [t_from, t_to] from the step arrays
// (trapezoidal over the stored steps, the ends interpolated in step i1 .. i1 + 1 and extended
// from step i2 - 1 .. i2). A window the steps do not cover (no step at or before t_from, or none
// after step i1 up to t_to) takes the first or last stored value beyond the stored times.
// `mean` receives the result, which is also returned.
float avg_wdg_current(int key, float t_from, float t_to, int i1, int i2, float& mean);

// `lua_calc_start_currents`: method 0 (the average) only. Status 1 "t_to must be greater then
// t_from", 2 "t_from to small (no simulation data)" (t_from more than 1 % of the window before
// the first stored time), 3 "t_to to graet (no simulation data)", 4 "This model has no
// windings", 5 "Method not defined"; a failure is also shown on the message line. On success
// the buffer holds the lowered currents and the next run starts from a zero field. The model
// is put back as it was at the call, whatever the outcome.
Status lua_calc_start_currents(float t_from, float t_to, int method, std::string& message);

}  // namespace quelm::ts
