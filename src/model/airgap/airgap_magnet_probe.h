// Two services that finish a join of stator and rotor before its boundary conditions are set:
// a probe of the first magnetised element, which resets the magnet indicator words of the
// control block from it, and the zero potential on the outermost and innermost boundary of a
// model that holds the whole circle (where there are no periodic sides).
#pragma once

namespace quelm::model {

// Largest spread of direction minus position angle (0.6 pi) that still counts as one polarity.
inline constexpr float kMagnetSpreadLimit = 1.8849558f;

// `find_first_magnet`: resets the magnet indicator words (kind 1, found 0, smallest squared
// magnetisation 1e20, largest 0) and probes the first element in table order whose
// magnetisation exceeds 1e-5 in either component: its superelement's curve word gives kind 2
// when non-zero, found becomes 1, both squared-magnetisation words take its value, and found
// becomes 2 when the magnetisation angle minus the angle of the element centre (both in
// [0, 2 pi)) is below -0.6 pi. `found` (out): 1 when such an element exists, else 0.
void find_first_magnet(int& found);

// `set_vpo_outer_inner`: among the chains held by exactly one element (the boundary of the
// mesh), the chain with the node of largest radius and the chain with the node of smallest
// radius (first met on ties, start node before end node) get the value zero along their
// boundary stretch, both ways round. Without boundary chains nothing is set. False when a
// condition was refused (its words on the message line).
[[nodiscard]] bool set_vpo_outer_inner();

}  // namespace quelm::model
