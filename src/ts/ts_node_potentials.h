// The node potentials of the time step: the state vectors of the coupled system written back
// into the node potentials (one skew slice, or the mean of all), with the periodic pairs and
// the copies of the sliding interface, and the clearing of the state for a new field start.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "calc/magstat/static_field_state.h"

namespace quelm::ts {

// `set_vp_ts`: VP_RE of every node from the state vector `v` (unknown i at index i - 1):
// `slice` 1 .. `slices` one skew slice, 0 the mean of all. `eq_owner` is the node of each node
// unknown of a slice and `pairs` the periodic pairs of the numbering. With the direct solver
// the copies of the sliding interface take their potentials from the links of the slice
// (slice 1 for the mean). A node of a given potential (constraint code 2) takes the value
// `reset_vectors_ts` saved in its VP_IM, the value its record gives, which the assembly of
// the next pass reads; a node held at zero gets 0.
void set_vp_ts(std::span<const double> v, std::span<const std::int32_t> eq_owner,
               std::span<const calc::PeriodicPair> pairs, int slices, int slice);

// The rate of change of the state `vdot` into VP_RE as `set_vp_ts` writes the mean of the
// slices, for the flux change of the windings: dA/dt, 0 at the nodes whose potential the step
// holds (a given potential does not change). `set_vp_ts` puts the potentials back.
void set_vp_rate_ts(std::span<const double> vdot, std::span<const std::int32_t> eq_owner,
                    std::span<const calc::PeriodicPair> pairs, int slices);

// The potential of the step before into VP_IM of every node, as the step's rate of change
// `vdot` (the time derivative of the state, unknown i at index i - 1) leads back to it:
// VP_RE - dt dA/dt, dA/dt the mean of the slices through the same pairs and copies as
// `set_vp_ts`. VP_RE must hold the step's potentials (slice 1), so that the evaluations of the
// transient state take (VP_RE - VP_IM) / dt as the dA/dt the step solved with. Nodes of
// constraint code 1 or -1 and of a given potential are left alone: their VP_IM keeps what
// `reset_vectors_ts` saved there (at a given potential its value, unchanged from step to step).
void set_vp_prev_ts(std::span<const double> vdot, std::span<const std::int32_t> eq_owner,
                    std::span<const calc::PeriodicPair> pairs, int slices, double dt);

// `reset_vectors_ts`: a new field start. Nodes of constraint code 1 or -1 keep their potential
// (saved in the second column, taken back from it when the first is 0); a node of a given
// potential keeps the real part of its given value, saved in the second column too, for the
// steps to hold it (a value with an imaginary part, neither 0 nor its real part, is said on one
// line: a run in time holds its real part); every other node gets 0; the state vectors and
// their histories are cleared; the per-node arrays are rebuilt.
void reset_vectors_ts(int mark);

}  // namespace quelm::ts
