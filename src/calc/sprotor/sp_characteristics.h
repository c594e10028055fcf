// The no-load and short-circuit characteristics of the salient-pole model (`curves_sp_rotor`):
// one field calculation per point with the stator as one series winding, open (no-load) or
// short-circuited, the field-current steps adapted to the curvature.
#pragma once

#include <span>

#include "calc/sprotor/sp_run_services.h"
#include "model/templates/sp_rotor_common.h"

namespace quelm::calc {

// The field current of point k (1-based) from the points before it and the step d: d and 2d
// first, then the last value plus r d (r <= 1) or d / r, r the ratio of the last slope to the
// one before (to the secant through the origin at k = 3). A ratio that cannot be formed (a zero
// value or difference) or is not positive takes the plain step d.
float sp_next_field_current(std::span<const float> x, std::span<const float> y, int k, float d);

// The text of the graphics message line for point k: "k. calculation for no-load curve" (or
// "short circuit curve"), the number of point 31 from 32 on.
std::string sp_curve_step_text(int k, bool no_load);

// `curves_sp_rotor`: the two curves that LEER_Anz and KS_Anz ask for, into the record.
void curves_sp_rotor(model::SpRotorCommon& sp, const SpRunServices& io);

}  // namespace quelm::calc
