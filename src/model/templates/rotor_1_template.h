// ROTOR_1: the slotted rotor of a universal (commutator) motor.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/templates/template_args.h"

namespace quelm::model {

// par (mm): 1 RI1, 2 RI2, 3 RF1, 4 RF2, 5 RH1, 6 RH2, 7 RO, 8 SW, 9 TW, 10 AG, 11 density
// switch (1 high, negative ask, else low); ipar[0] slots on the circle, ipar[1] slots to build,
// gpar[2] reference angle (deg). Node chains only.
void nodechain_rotor_1(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

// One contour of the rotor: polar key points (r in m, phi in rad) in build order.
struct Rotor1Chain {
  std::vector<float> r;
  std::vector<float> phi;
  // Built together with its mirror image: every angle v also as mirror_a + 2 mirror_b - v.
  bool mirrored = false;
  float mirror_a = 0.0f;
  float mirror_b = 0.0f;
  // Only built while node chains carry nodes (air-gap band, slot openings, slot centre lines).
  bool needs_nodes = false;
};

// Everything ROTOR_1 builds, in the order it builds it.
struct Rotor1Layout {
  int density = 2;          // 1 high, 2 low
  float pitch = 0.0f;       // slot pitch (rad)
  int band_steps = 0;       // steps of the air-gap arcs (0 without a band)
  float band_step = 0.0f;   // their angle step (rad); also the step that sizes the openings
  std::vector<Rotor1Chain> chains;
};

// The density of the node chains from the switch par(11): 1 high, 2 low; a negative switch asks
// (only while chains carry nodes; otherwise low).
int rotor_1_density(float density_switch);

// The message of a parameter set that cannot make a rotor (" Wrong rotor dimensions !! " with
// the dimension at fault: its symbol, script name, value and bound); empty when it can.
std::string rotor_1_check(const TplPar& par, const TplIpar& ipar);

// The contours of the rotor for a parameter set that passes rotor_1_check, at the density.
Rotor1Layout rotor_1_layout(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar,
                            int density);

}  // namespace quelm::model
