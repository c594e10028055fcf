// The marking of the nodes of moving superelements before a field solution.
#pragma once

#include <cstdint>
#include <span>

namespace quelm::model {

// `se_velocity_nodes`: prepares the nodes for the field solvers: the slim elements of every
// superelement are simplified first (`couple_slim_elements`: the couplings of the last solution
// removed, the nodes of flat triangles tied anew); status 1 when that tied a node, else 0.
// `count` is the number of distinct nodes of the elements of superelements with a non-zero
// velocity.
void se_velocity_nodes(int& status, int& count);
// The same over the listed superelements only (keys by absolute value): only their slim elements
// are simplified and only their nodes counted.
void se_velocity_nodes(int& status, int& count, std::span<const std::int32_t> se_keys);

}  // namespace quelm::model
