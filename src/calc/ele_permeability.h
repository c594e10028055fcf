// Relative permeability of an element from its relative reluctivity.
#pragma once

namespace quelm::calc {

// 1 / |relative reluctivity| of the element (access 2, by key); -1 when the slot is not in use
// or the reluctivity is 0.
float get_ele_muer(int access, int key);

}  // namespace quelm::calc
