// Reset of the stored results of every field calculation, so that a model carries no results
// that no longer belong to its data. Geometry, mesh, materials and excitation stay.
#pragma once

namespace quelm::calc {

// Zeroes the node potentials of the nodes in use (free slots keep theirs), the number of stored
// move positions, the step counters of the identification and multi-position runs, the
// machine results, the identification grid, the stored simulations' current and angle, the
// result grids of the multi-position and motor-simulation runs, the motor simulations' flux
// tables and per-step lists, the armature resistance and per-slice demagnetisation of the
// multi-position run and the node counts of the stored potential sets.
void lua_clear_fe_results();

}  // namespace quelm::calc
