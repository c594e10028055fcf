// Checks and preparations of the node conditions before a field solution: whether the
// conditions define the potential, the release of the couplings of slim elements, and the
// marking of the nodes of moving superelements.
#pragma once

namespace quelm::model {

// Results of `chk_bcond_nodes` in `status`.
inline constexpr int kBcondNone = 1;    // no boundary condition defined
inline constexpr int kBcondNoZero = 2;  // only given values, all alike: no zero potential

// `chk_bcond_nodes`: deletes the nodes that no element holds, then returns 1 when some node
// has a zero condition (code 1 modulo 5) or the given values (code 2 modulo 5) differ, else 0
// with `status` kBcondNoZero (given values all alike) or kBcondNone (none). The result is also
// kept in `bcond_valid`.
int chk_bcond_nodes(int& status);

// `node_bc_arrays`: every node coupled by the slim-element treatment (negative partner) loses
// the coupling: partner, code, both given values and the condition value are cleared.
void node_bc_arrays();

// `se_velocity_nodes`: marks the nodes of moving superelements for the field solvers; status
// 1 when slim elements were simplified. `count` is the number of nodes marked.
void se_velocity_nodes(int& status, int& count);

}  // namespace quelm::model
