// The mesh generation driver for one superelement: generator choice, second order, and the
// improvement of the new elements.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/se_mesh_type.h"

namespace quelm::model {

// Meshes superelement `se` from its clockwise boundary ring with elements of `kind` (1 3-node
// triangles, 2 4-node quadrilaterals, 3 and 4 their second-order forms; raised to 3 or 4 for
// `order` 2): mapped regions (|mesh_type| 1 or 2, or a side count of 2) by a structured
// generator, the rest by the free generator, whose triangles are then improved by diagonal
// swaps and smoothing; with `mesh_order_setting` above 1 the new mesh becomes second order.
// `improve` and `outline` (the node loop around the pick point) serve the further improvement
// passes, `free_mode` the free generator. Status 0; 1 with the reason in `message` (blank-free)
// and, for the limits and the refusals, on the message line; or the status of a failed swap.
int mesh_region(int& se, int mesh_type, int& kind, int order, SeRing& ring, int improve,
                std::span<const std::int32_t> outline, int free_mode, std::string& message);

}  // namespace quelm::model
