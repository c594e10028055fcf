// The conditions of the seams that copies and mirror images close: a boundary node with a
// condition becomes a node inside the mesh when a copy is joined to it, and its condition
// no longer bounds anything.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quelm::ui::transf {

// The nodes on the free edges of the mesh (edges of one element only) that carry a zero,
// constant or periodic condition.
std::vector<std::int32_t> boundary_nodes_with_conditions();

// Of the given nodes, those that lie on no free edge of the mesh now (nodes of no element
// count as not inside).
std::vector<std::int32_t> nodes_now_inside(std::span<const std::int32_t> nodes);

// Clears the condition, partner and values of the listed nodes.
void clear_node_conditions(std::span<const std::int32_t> nodes);

}  // namespace quelm::ui::transf
