// The checks before a solution: the node chains on the outside of the mesh, and whether the
// boundary conditions of the nodes define the potential.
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

// Texts the callers of chk_bcond_nodes show for its statuses 2 and 1.
inline constexpr const char* kTextZeroPotentialMissing = " Zero potentail not defined !!";
inline constexpr const char* kTextNoBoundaryConditions = " Boundary conditions not defined !!";

// Whether the conditions define the potential: 1 with a zero-value condition (code modulo 5 of
// 1), or with given values (modulo 5 of 2) that are not all the same; else 0 with status 2
// (given values all equal) or 1 (no condition, or no node). Nodes that no element holds are
// deleted on the way, except the nodes node chains still use. The result is kept in
// `bcond_valid`.
int chk_bcond_nodes(int& status);

// `bcond_valid` := 1 when a node carries a periodic code (3 or 4), else 0; returns it.
int chk_periodic_nodes();

// The sides of a sector model that carry no condition. A sector model is a polar model whose
// outer boundary loop has four corners (find_outer_corners) with each side, corners 1-2 and
// 3-4, on one ray from the origin. A side counts when a node of the loop between its corners
// has neither a condition (code modulo 5 of 0) nor a periodic partner; `nodes` counts those
// nodes. Both 0 for any other model.
struct OpenSectorSides {
  int sides = 0;
  int nodes = 0;
};
OpenSectorSides open_sector_sides();

}  // namespace quelm::model
