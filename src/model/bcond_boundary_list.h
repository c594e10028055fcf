// Boundary conditions along the boundary loop of the mesh: the ordered ring of boundary nodes
// through a node, the position of a node in it, the condition written on a stretch of it, and
// the removal of every condition.
#pragma once

#include <cstdint>
#include <vector>

namespace quelm::model {

// The ring of boundary nodes through `node` (chain end and middle nodes), counter-clockwise
// around the meshed region. Status 0, 41 when the node lies on no chain with a mesh on one side
// only, or the status of the chain walk (1, 3) with the part found so far.
int boundary_node_list(int node, std::vector<std::int32_t>& list);

// 1-based position of the key in the list; status 43 (position = the list length) when it is
// not in it or the list is empty (position 0).
int index_in_list(const std::vector<std::int32_t>& list, int key, int& pos);

// Writes condition `code` into the nodes at positions from..to (forward around the ring, 1-based):
// 0 and 1 value zero, 2 the given value (divided by r in the r-z system), 3 and 4 periodic pairs
// with the nodes walked back from `start2`, whose `count2` nodes then lose their code.
void set_bcond_nodes(int code, int from, int to, int start2, int count2,
                     const std::vector<std::int32_t>& list, float re, float im);

// Clears the condition codes, partners and (except in mechanical and thermal problems) the
// values of every node, then offers to delete the infinite boundary layer.
void del_all_bcond();

}  // namespace quelm::model
