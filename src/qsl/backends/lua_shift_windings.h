// The shift of the phase windings by one slot (script command `shift_windings` and the shift
// entry of the windings functions menu).
#pragma once

#include <string>

namespace quelm::qsl {

// `lua_shift_windings`: every coil side of the phase windings chosen by the separating radius
// `r` (m; handed to the phase preparation, in and out) takes the winding, turns and direction of
// its neighbour one slot on (one or two coil-side positions by the layer count); where the
// phases are not balanced, the coil sides that wrap round from the first to the last position
// change direction. The windings are rebuilt on the same coil-side regions, coloured 2, 3, 5, 6,
// 2, ... in phase order, with their current densities; the subregions taken apart are deleted.
// Returns 0 (also without coil sides, when nothing changes, and without phases, when the
// pictures are only redrawn); 1 with the message, nothing changed, when the phase tables cannot
// hold the windings (more than 11 phases or 100 coil sides) or a coil side's centre lies in no
// superelement (its phase could not be put back).
int lua_shift_windings(float& r, std::string& message);

}  // namespace quelm::qsl
