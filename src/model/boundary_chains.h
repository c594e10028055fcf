// The check of the node chains on the outside of the mesh.
#pragma once

#include <cstdint>
#include <vector>

namespace quelm::model {

// Classifies every node chain (keys in reading order, a code per chain): -1 when an end node
// has no element, 1 when both end nodes belong to at most three elements (a boundary chain),
// else 0. A boundary chain with an end node that has neither a condition nor a periodic
// partner becomes -1; an inner chain without length is deleted. With `fix` set, chain end
// nodes without condition get their given values cleared, and the end nodes of -1 chains away
// from the origin get the zero condition. ok = 1 when at most two chains are -1 (or fewer than
// two chains exist: ok = 0 then, nothing checked); count = the number of chains.
void chk_boundary_chains(int& ok, int& count, std::vector<std::int32_t>& keys,
                         std::vector<std::int32_t>& codes, int fix);

}  // namespace quelm::model
