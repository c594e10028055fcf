// The air gap of one field order of the rotor identification: the ring of the previous order
// removed (every node chain with an end strictly inside the gap, then the chains left open by
// that), the evaluation points of the order, the new ring, and the fictitious stator winding
// of the order on the rotor's d or q axis.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calc/ident/rotor/rotid_model_prep.h"
#include "model/windings/winding_generation.h"

namespace quelm::calc {

// `del_open_ndchn`: chains without end nodes go at once; chains with an end that no other
// chain reaches are open (of two chains joining the same two nodes the later is not open by its
// end node; both stay). Open chains are drawn in red ("Red lines are open ended, delete
// or continue" in `message`), in green ("Green lines ...") where node chains are drawn in red.
// Returns 1 when there were open chains, -1 when `mode` >= 1 deleted them, 0 when there were
// none; the parameter file is written in every case.
int del_open_ndchn(int mode, std::string& message);

// The fictitious winding of one order as `setup_order_gap` lays it out.
struct RotidFictWinding {
  model::GenWindingArgs args{};
  double ref_radius = 0.0;  // r2 - 3d/8, inside the ring's outer layer
  double d_angle = 0.0;     // mechanical angle of its d axis (rad)
  double q_angle = 0.0;     // d_angle - (pi / 2) / p
  double phi1 = 0.0, phi2 = 0.0;  // the modelled sector (rad)
  // The windings `gen_fict_winding` created for the order, until `del_fict_windings`.
  std::vector<std::int32_t> keys;
};

// `setup_order_gap`: the old ring out, the ring of order nu built (`gap.n_eval` set) and the
// winding laid out. Returns the status of the ring's build (ls_make_build).
[[nodiscard]] int setup_order_gap(RotidGapRec& gap, int nu, RotidFictWinding& winding, std::string& message);

// `gen_fict_winding`: the winding generated with its first coil side at the reference radius
// on the axis (1 d, 2 q); the pole pairs and poles in the model kept. `message` holds the
// generator's complaint; returns its status.
// The keys of the windings it created are added to `winding.keys`; those of an earlier call
// that the generator removed (it removes every winding before it lays its own) leave it.
[[nodiscard]] int gen_fict_winding(int axis, RotidFictWinding& winding, std::string& message);

// `del_fict_windings`: after the q axis of an order, the windings of `winding.keys` that are
// still there deleted with their coil sides, and the list emptied. Windings the generator did
// not create (the model's own, the conductors') stay whatever their keys: a winding table with
// gaps in its keys (a winding deleted earlier) loses no other winding and keeps none of these.
void del_fict_windings(RotidFictWinding& winding);

}  // namespace quelm::calc
