// The rotor of an induction machine with a double-cage slot ("ROTOR_ASYN"): from the air gap
// inward a slot opening, a starting-cage bar of round section, a bridge and an operating bar
// with elliptic top and bottom roundings. One half slot is laid in a frame with the slot axis
// on the positive y axis, mirrored, meshed, given subregions and soft iron, optionally closed
// by a shaft sector and copied round the rotor; the inner circle gets the value zero.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quelm::model {

// par (millimetres, 1-based as the script variables): 1 stator bore diameter, 2 shaft
// diameter, 3 air gap, 4 BS2, 5 HS2, 6 B32, 7 H32, 8 B42, 9 H42, 10 B52, 11 B62, 12 H52,
// 13 H62, 14 H72, 15 relative node distance; 20 is written (1.0 when this run may build the
// rotor's air-gap band). gpar(3): reference angle in degrees; ipar(1), ipar(2): slots on the
// full circle and slot pitches generated. side_flag 1 mirrors about the slot axis, any other
// value about the tooth middle; shaft_flag 1 adds the shaft sector. materials: curve key and
// relative permeability of the rotor iron, then of the shaft (both keys exactly 0: the current
// key and 1000). ierr becomes 1 when the template refuses (fewer than 3 slots) or a mesh,
// mirror or copy step fails; it stops after a failed mirror or copy. Callers save the undo copy
// of the model before.
void nodechain_rotor_asyn_main(std::array<float, 30>& par, const std::array<float, 10>& gpar,
                               const std::array<std::int32_t, 10>& ipar, int& ierr, int side_flag,
                               int shaft_flag, const std::array<float, 4>& materials);

// The template "ROTOR_ASYN": the main routine as a plain template call (mirrored about the
// slot axis, no shaft sector, the current curve key with permeability 1000 for the iron). A
// refusal or failure leaves ierr 1, a message and the model as it was at the call.
void nodechain_rotor_asyn(std::array<float, 30>& par, std::array<float, 10>& gpar,
                          std::array<std::int32_t, 10>& ipar, int& ierr);

// A quarter ellipse about (x0, y0) with the horizontal semi-axis a and the vertical b, walked
// from the start point to the end point; `up` puts the arc above the centre (top rounding of a
// bar), otherwise below it.
struct EllipticRounding {
  float x0 = 0.0f, y0 = 0.0f, a = 0.0f, b = 0.0f;
  bool up = true;
  float xs = 0.0f, ys = 0.0f, xe = 0.0f, ye = 0.0f;
};
// The nodes of the rounding for the node distance `dist`: the count n from the ellipse's length
// (at least 3), the start, the inner points at chords of length / n (points that do not lie
// beyond the end point in x are left out) and the end; unturned. Returns n.
int elliptic_rounding_points(const EllipticRounding& e, float dist, std::vector<float>& xs,
                             std::vector<float>& ys);


}  // namespace quelm::model
