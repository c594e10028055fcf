// The mesh generation driver for one superelement: it chooses the generator for the
// superelement's type (row or step-averaging generator for four-sided regions, the front
// generator for any outline, also when a structured generator refuses), checks the model
// limits first, improves a free mesh, and raises the mesh to second order when the model is of
// second order.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/regions/se_mesh_type.h"

namespace quelm::model {

// Meshes superelement `se` from its clockwise boundary ring (ring.divisions_1 and
// ring.divisions_2 are the segment counts of the two pairs of opposite sides of a four-sided
// region) with elements of `kind` (1, 2, 3 or 4; in and out: raised to 3 or 4 for `order` 2).
// |mesh_type| selects the generator (1 rows, 2 step averaging, 3 or more free); a free mesh is
// improved by swap and smoothing and, with `improve` 1, by the sliver passes within `outline`
// (the node loop around the region); `free_mode` is passed to the free generator (0 gives its
// elements the negated key). Status 0; 1 after a failure, reported on the message line with the
// reason in `message`: "Limit of nodes reached", "Limit of elements reached", "Define smaller
// node chains !!", " Must be a clockwise cycle !!", "Invalid number of nodes !!", " Mesh
// generation not ok"; or the positive status of the diagonal swap unchanged. The ring may come
// back changed (turned, keys filled in).
[[nodiscard]] int mesh_region(int& se, int mesh_type, int& kind, int order, SeRing& ring,
                              int improve, std::span<const std::int32_t> outline, int free_mode,
                              std::string& message);

}  // namespace quelm::model
