// Current density of a coil side (subregion) from its winding.
#pragma once

namespace quelm::model {

// For a subregion of type 1 with a winding: J = direction x turns (those the subregion carries,
// `coil_side_turns`) x current (real part) / area of its elements, written as the real current
// density of each of its superelements (0 for an area of 0; the imaginary part stays). Any other
// subregion, or one without superelements, changes nothing.
void set_sr_curd(int sr);

}  // namespace quelm::model
