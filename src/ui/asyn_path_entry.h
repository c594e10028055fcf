// The force path of the induction-machine calculation entered with the pointer: in a polar model
// a circle about the origin through a picked point, otherwise a polyline point by point until the
// full stop.
#pragma once

#include <memory>
#include <vector>

#include "calc/asyn/induction_motor.h"

namespace quelm::ui {

// Shows "Define path for the force or torque calculation" in the graphics window while the path
// is picked. The points in metres; `radius` is the circle's radius (0 for a polyline). False
// when the circle's pick was ended with the full stop or the polyline has fewer than two points
// (the points are then cleared).
bool enter_asyn_force_path(std::vector<float>& x, std::vector<float>& y, float& radius);

// The induction machine's state with this entry installed.
std::unique_ptr<calc::AsynState> make_asyn_state();

}  // namespace quelm::ui
