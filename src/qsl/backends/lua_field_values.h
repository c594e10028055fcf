// Values of the solved field read by script: the flux density at a point, and force and
// torque from the Maxwell stress along a path through the air, scaled to the machine.
// Points in metres; messages cut to 60 characters.
#pragma once

#include <array>
#include <string>

namespace quelm::qsl {

// Bx and By (T; in a polar model Br and Bphi) of the element that contains the point. Status 1
// "Element not found, coordinate outside model", Bx and By then as given.
void lua_induc_xy(float x, float y, float& bx, float& by, int& status, std::string& message);

// Path modes of lua_force_torque.
inline constexpr int kForcePathRadius = 0;  // circle about the origin of the force-path radius
inline constexpr int kForcePathCircle = 1;  // circle about the origin through point 1
inline constexpr int kForcePathLine = 2;    // from point 1 to point 2

// Force and torque along the path, from N/m to the machine by the armature length (mm), the
// circles also by 2 x pole pairs / poles in the model. Values, count 5:
//   polar model: radial force, tangential force (at the mean direction of the path points),
//     torque, Fx, Fy;
//   other models (path mode 2 only): Fx, Fy, torque, the force across the path and along it.
// Status 1 with "Armature length is less or equal zero.", "Coordinate system have to be r/phi
// (polar).", "Force calculation radius is less or equal zero.", "Error in path definition.",
// "No elements are crossed along the calculation path.", "Calculation path leaves the model.",
// "no field solution, solve the model first" (`calc::kNoFieldSolution`: the model holds no
// field) or "Calculation path not in air."; count 0 then. In a transient problem the field is
// that of the state the last run left (`store::TsStateRead`).
void lua_force_torque(const std::array<float, 2>& x, const std::array<float, 2>& y, int mode,
                      std::array<float, 5>& values, int& count, int& status,
                      std::string& message);

}  // namespace quelm::qsl
