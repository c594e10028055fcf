// Script commands on binary magnetisation-curve files: `recalc_mag_curve` and
// `read_mag_curve_data`, with their direct functions.
#pragma once

#include <string>

#include "qsl/backends/lua_mag_curve_files.h"

struct lua_State;

namespace quelm::qsl {

// Direct functions: the status, the trimmed message on failure (empty on success).
int recalc_mag_curve_direct(std::string name, const RecalcCurveArgs& args, std::string& message);
int read_mag_curve_data_direct(std::string name, std::string& message);

// recalc_mag_curve(file, fill, spec_weight, base_freq, base_ind, ch, cw, hyst_fcoef,
// eddy_fcoef, ind_coef): all ten required; returns 0.
int qsl_recalc_mag_curve(lua_State* L);
// read_mag_curve_data(file): returns 0.
int qsl_read_mag_curve_data(lua_State* L);

}  // namespace quelm::qsl
