// Flux density of one element from the vector potentials of its nodes.
#pragma once

namespace quelm::calc {

// B = curl(A e_z) at the element centre (Bx = dA/dy, By = -dA/dx), divided by the relative
// length of the element's superelement; in the polar system as radial and tangential
// components. An element key not in use stops with " F-ERROR  element not found: ELE_INDUC".
void ele_induc(int element, float& bx, float& by);

}  // namespace quelm::calc
