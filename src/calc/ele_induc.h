// Flux density of an element from its node potentials.
#pragma once

namespace quelm::calc {

// The two flux-density components of the element in T (B1 = dA/dy, B2 = -dA/dx over the
// element's corner triangle, cartesian coordinates); both 0 for a key below 1, a free slot or
// a degenerate element.
void ele_induc(int key, float& b1, float& b2);

}  // namespace quelm::calc
