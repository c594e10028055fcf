// The mid-side nodes of the node chains follow their end nodes after a transformation, a
// deformation or a rotor move.
#pragma once

namespace quelm::model {

// `update_ndchn_coords`: every chain with a mid-side node gets it recomputed from its end nodes:
// at the mean radius and mean angle in a polar model or for an arc chain (negative start key),
// else at the midpoint. Written straight into the node table.
void update_ndchn_coords();

}  // namespace quelm::model
