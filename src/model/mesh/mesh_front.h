// The front mesh generator: fills one closed boundary polygon with first-order triangles,
// working inward from the boundary (the free generator of the mesh driver, also used by the
// infinite boundary layer).
#pragma once

#include "model/mesh/mesh_ring.h"

namespace quelm::model {

// Meshes the clockwise ring into superelement `se`. Ring positions with key 0 get new nodes
// first (in ring order); the ring comes back rotated so that it starts at the generator's
// start point, with every key filled in. Sign flag 0 gives the elements the negated
// superelement key (they are listed under the positive key) and places apex nodes closer.
// `last_key` returns the inner node made last (or the last ring key). Status: 0 done, 56 bad
// ring (more than 80000 points, fewer than 3, not strictly clockwise), 54 the front could not
// be closed, 2 node limit, 3 element limit (2 and 3 with their messages).
[[nodiscard]] int mesh_adv_front(int se, BoundaryRing& ring, int sign_flag, int& last_key);

}  // namespace quelm::model
