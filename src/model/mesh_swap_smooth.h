// Mesh improvement after generation: the Delaunay diagonal swap of neighbouring triangles and
// the smoothing of the inner nodes of a list of elements.
#pragma once

#include <cstdint>
#include <span>

namespace quelm::model {

// Swaps the diagonal of neighbouring triangles of the list that fail the circumcircle test
// (edges on node chains stay). `draw` 1 draws the changed elements. Status 0, or 66 / 67 when
// the element data do not fit together.
int swap_ele_diagonals(std::span<const std::int32_t> elements, int draw);

// Moves the inner nodes of the listed elements towards the centres of their patches; nodes on
// node chains stay. `passes` selects the number of sweeps. Status 0.
int collect_smooth_nodes(std::span<const std::int32_t> elements, int draw, int passes);

}  // namespace quelm::model
