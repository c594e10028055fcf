// The infinite boundary layer: the outer contour of the model is filled once more with
// triangles that carry the negated key of a superelement of their own and stand for the
// unbounded space outside the model; the potential of the last inner node is fixed.
#pragma once

#include <cstdint>
#include <vector>

#include "model/mesh/mesh_ring.h"

namespace quelm::model {

// Builds the layer (once per model). Returns false when building it failed in the generator or
// in the order change (the model is put back from the undo copy and "Number of elements exceeds
// limit" written), else true. In an r-z model only the message "This type of boundary condition
// in r/z-co-system impossible " is written; without an outer contour nothing changes.
bool def_bcond_inf_layer();

// The outermost closed contour of node chains seen from the far point (fx, fy), clockwise around
// the model: the signed chain list and the ring of its nodes. `start_node` 0 takes the node
// nearest to the far point. Status 0, or 1 (empty ring) when no start node or chain was found,
// the orientation is undecided, or the contour does not close.
int trace_outer_contour(float fx, float fy, int start_node, std::vector<std::int32_t>& chains,
                        BoundaryRing& ring);

}  // namespace quelm::model
