// The rotor body of the turbogenerator model below the rotor slots: the pole region between
// the model boundaries and the first slot that carries conductors, the rotor iron, the central
// bore, the shrink shaft and the centre. Every radial line ends at the centre node, and both
// radial boundaries carry the same node radii.
#pragma once

#include <string>

namespace quelm::model {

// `sm_rotor_body`: `slot_bottom` (mm, in/out) the radius at which the rotor slots left the two
// radial boundary lines, on return the radius of the pole-region corner; status 0, 1
// (" Die Radien sind nicht in der richtigen Reihenfolge !"), 2 (" zu viel Null!") or 3 (the
// region markers run full) with the message (60 characters); `marker_next` the next region
// marker (1-based, in/out).
void sm_rotor_body(float& slot_bottom, int& status, int& marker_next, std::string& message);

// `sm_rotate_coord`: which 1 gives x cos a - y sin a, 2 gives x sin a + y cos a, else 0.
float sm_rotate_coord(int which, float x, float y, float angle);

// Appends a region marker (mm) of the kind at `marker_next`; false past the 4000 markers.
bool sm_add_region_marker(int& marker_next, double x, double y, int kind);

}  // namespace quelm::model
