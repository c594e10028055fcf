// Repair of slivers along the boundary of a meshed superelement: flat triangles whose longest
// edge lies on the boundary to a neighbouring superelement, with the third corner close above
// the middle of that edge. The edge is split at the foot of the perpendicular from the third
// corner, the triangle across the boundary and the node chain of the edge are split at the
// same node, and each new half is joined with its inner neighbour into a quadrilateral when the
// two angles facing their common edge are both close to a right angle.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace quelm::model {

// At most this many neighbouring superelements are listed as touched.
inline constexpr int kMaxTouchedSe = 20;

// One pass over the superelement's element list `elements` (entries merged away become -1;
// the elements made are not added, so each listed element is treated at most once). `outline`
// is the closed node loop around the superelement (a node may occur twice where it touches
// itself). `touched` returns the neighbouring superelements whose elements were split (a key
// is not repeated after itself; at most kMaxTouchedSe). Returns 1 when a sliver was split,
// else 0. Nothing is done for a mesh of mixed element orders, an empty outline or a model of
// fewer than two superelements; a sliver whose split the node, node-chain or element table has
// no room for is left as it is.
int mesh_improve_se(int se, std::vector<std::int32_t>& elements,
                    std::vector<std::int32_t>& touched, const std::vector<std::int32_t>& outline);

// The foot of the perpendicular from h on the line f-g; true (reject) when the foot lies
// farther than sqrt(0.11) |f g| from the middle of f-g, or h farther than 0.25 |f g| from the
// line.
bool sliver_foot(const std::array<double, 2>& f, const std::array<double, 2>& g,
                 const std::array<double, 2>& h, std::array<double, 2>& foot);

}  // namespace quelm::model
