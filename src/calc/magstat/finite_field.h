// The check of a field solution for node potentials that are not finite numbers. A source or a
// material value whose products a solution cannot hold (a current density or a magnetisation
// beyond the largest 4-byte real, a reluctivity that overflows) gives such a field; it is a
// failed solution, never one that is evaluated, saved or taken as the start of the next.
#pragma once

#include <string>

namespace quelm::calc {

// The first node in use whose potential (real or imaginary part) is not a finite number; 0 when
// every potential is finite. A pass of the solution that forms such potentials, or whose
// system's sources are not finite, ends with kStatusNotFinite.
[[nodiscard]] int non_finite_node();

// The message of a field that is not finite at `node`: "the field solution is not finite (node
// 12 at (0.01, 0.02) m holds nan): a source or material value is beyond what the solution
// holds"; for node 0, of a system whose sources are not finite (no potential was formed).
std::string non_finite_field_text(int node);

// Takes the failed field out of the model: every node potential 0, and every element
// reluctivity that is not finite 1 (free space), from which a next solution starts afresh.
void clear_non_finite_field();

}  // namespace quelm::calc
