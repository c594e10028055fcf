// Refinement of a list of elements by conforming longest-edge bisection.
#pragma once

#include <cstdint>
#include <vector>

namespace quelm::model {

// `refine_ele_list`: bisects each listed element as often as its level says, keeping the mesh
// conforming. `draw` 1 draws the new elements; `potential` 1 gives the new nodes their
// potential from the solved field. Status 0 on success (the list then holds the elements of the
// last pass with level 0), else the code of the failing step; the caller restores the model.
void refine_ele_list(std::vector<std::int32_t>& elements, std::vector<std::int32_t>& levels,
                     int& count, int mode, int draw, int potential, int& status);

}  // namespace quelm::model
