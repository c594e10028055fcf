// Mesh improvement: adjacent triangles exchange their common diagonal when the pair violates
// the circumcircle criterion, and inner nodes move towards the centre of their surrounding
// elements. Nodes on node chains and edges along node chains never change; no element is
// turned over.
#pragma once

#include <cstdint>
#include <span>

namespace quelm::model {

// Status of the swap: an adjacent element does not hold the shared edge.
inline constexpr int kSwapEdgeMissing = 66;

// Passes over the listed elements: a triangle (3 or 6 nodes) and its neighbour of the same type
// in the same superelement exchange their diagonal a-b for c-d when the opposite corner d lies
// inside 0.99 times the circumradius of (a, b, c). Both keep their keys (the pair is rewritten
// in place); a 6-node pair moves the middle node of the old diagonal to the middle of the new
// one. The swapped pair is visited again in the next pass, unless it is the pair swapped just
// before. With draw 1 the changed elements are redrawn. Status 0, or 66.
[[nodiscard]] int swap_ele_diagonals(std::span<const std::int32_t> elements, int draw);

// Collects the distinct nodes of the listed elements and smooths them (smooth_mesh_nodes).
int collect_smooth_nodes(std::span<const std::int32_t> elements, int draw, int passes);
// The name under which the mesh generator calls the smoothing of an element list.
inline int smooth_ele_nodes(std::span<const std::int32_t> elements, int draw, int mode) {
  return collect_smooth_nodes(elements, draw, mode);
}

// Moves each movable node of the list (not on a node chain, not a middle node, inside one
// superelement) to 0.2 P + 0.8 C, or else 0.8 P + 0.2 C, C the centre of its patch of elements,
// when that point sees every vertex of the patch and lies in the superelement's outline.
// The list is walked passes + 3 times from its end; a node whose step becomes small is no
// longer treated until a neighbour moves. Status 0.
[[nodiscard]] int smooth_mesh_nodes(std::span<const std::int32_t> nodes, int draw, int passes);

}  // namespace quelm::model
