// The adaptive force calculation of the force-integration menu: the field is solved, the
// Maxwell stress integrated along a polyline through the air round a body, and only the
// elements the polyline crosses are refined, level by level, until the force magnitude changes
// by at most 1.2 times the limit between two levels, the level limit is reached, the user
// presses Ctrl-C, the change starts to grow (the previous level's results are then reported)
// or an error ends it. The refined mesh stays in the model.
#pragma once

#include <span>
#include <string_view>

#include "calc/eval/maxwell_force.h"

namespace quelm::calc {

inline constexpr float kForceRefineLimit = 0.005f;  // the menu's default limit (0.5 %)
inline constexpr int kForceRefineLevels = 3;        // the menu's default level limit

inline constexpr std::string_view kNoFieldSources =
    " Model has no field sources: v-potential, currents or magnetization ";
inline constexpr std::string_view kNoPathElements = "No elements found";

// `calc_force_refine`: force and torque about (xc, yc) (cartesian) along the polyline x, y.
// `result` gets the force vector, magnitude and torque (mean values and extremes in a
// time-harmonic problem), `change` the relative change of the magnitude between the last two
// levels, `level` the refinement steps done. `draw_marked` 1 fills the elements chosen for
// refinement (cleared while graphics are off). `status`: 305 refinement failed, 307 the polyline
// crosses at most 2 elements or the force is exactly 0 (both with the model put back from the
// temporary work buffer), 308 no field sources, another positive code of the solution pass, or
// after a normal end what the last level left (-1, or 1 when the path left the air). The
// problem type is set to magnetostatic, or time-harmonic with a frequency above 0.001, and
// stays so; the coordinate system is the one of entry on every return.
void calc_force_refine(float xc, float yc, std::span<const float> x, std::span<const float> y,
                       PathForce& result, float& change, int& level, float glblim, int reflim,
                       int torque_display, int& draw_marked, int& status);

}  // namespace quelm::calc
