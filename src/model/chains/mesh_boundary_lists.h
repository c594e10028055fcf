// Ordered node lists of the boundary loop of the meshed region through one boundary node, in
// the sense in which the element beside the first boundary edge lists its nodes.
#pragma once

#include <cstdint>
#include <vector>

namespace quelm::model {

// `mesh_boundary_node_list`: the corner nodes of the loop, starting at `node`. Status 0 loop
// closed (or nothing to do), 1 the loop is open, 3 overlapping chains met, 41 no boundary chain
// at the node and no usable mesh, 42 no chain at the node although a mesh is defined.
int mesh_boundary_node_list(int node, std::vector<std::int32_t>& list);

// `mesh_boundary_node_list_mid`: as mesh_boundary_node_list with the mid-side node of every
// second-order boundary chain between its two corners.
int mesh_boundary_node_list_mid(int node, std::vector<std::int32_t>& list);

}  // namespace quelm::model
