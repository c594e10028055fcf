// The rotor of the template identification and the torque path round it: the rotor is every
// element inside the force-path circle, turned about the origin in whole air-gap divisions
// (the band across the circle cut and joined again); the torque is taken along the full circle
// through the gap. Angles are mechanical radians, lengths metres.
#pragma once

#include <cstdint>
#include <vector>

#include "model/db/db_snapshots.h"

namespace quelm::calc {

// The torque path: the circle of `radius` from 2 pi / 1000 counterclockwise to -2 pi / 1000,
// closed back to its first point.
void ident_torque_path(float radius, std::vector<float>& px, std::vector<float>& py);

// The elements that turn and the range polygon on the circle that holds them.
struct IdentRotor {
  std::vector<std::int32_t> elements;
  std::vector<float> range_x, range_y;
};

// `rotor` for the circle of `radius`: the elements whose nodes all lie inside it, and the
// range of the turn; the transformation set to its unattended mode.
void collect_ident_rotor(float radius, IdentRotor& rotor);

// Turns the rotor by `angle` with its node chains and mesh; an angle of 0 changes nothing.
// Returns 0 or the status of the failed transformation (the model then as before).
[[nodiscard]] int turn_ident_rotor(const IdentRotor& rotor, float angle);

// The model a run turns its rotor from, taken before the first turn: a snapshot in memory
// (model::ModelSnapshot), held whether or not a model file is open; the turns, currents,
// magnets and reluctivities of a position go with it.
struct IdentRotorBase {
  model::ModelSnapshot model;
};
IdentRotorBase keep_ident_rotor_base();

// The rotor turned by `angle` (0: the turn was refused) put back where it was: the model from
// the snapshot, or the rotor turned back by the angle when no snapshot could be taken. Returns
// 0 or the status of the failed restore or turn.
[[nodiscard]] int put_back_ident_rotor(const IdentRotorBase& base, const IdentRotor& rotor, float angle);

}  // namespace quelm::calc
