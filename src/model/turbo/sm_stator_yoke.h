// The stator yoke of the turbogenerator pole-pitch model: the ring between the stator slot
// region and the outer circle DAS/2, between the radial boundaries at 0 and pi/PPZ, with up to
// two rows of tie-bolt holes. A hole centred on a radial boundary is cut in half by it; a
// boundary that would cut a hole anywhere else is refused. Both radial boundaries carry the
// same node radii, so that the periodic boundary condition can pair their nodes.
#pragma once

#include <span>
#include <string>

namespace quelm::model {

// `sm_polyline_chains`: nodes at the points (radius [m], angle [rad]) joined by two-node
// chains; `mode` 1 or 3 looks the first node up among the existing ones, 2 or 3 the last (a
// node not found is made). A count of 0 does nothing, and so does a polyline the node or
// node-chain table has no room for (the refusal counted for ChainRoomWatch).
void sm_polyline_chains(std::span<const double> radii, std::span<const double> angles, int mode);

// `sm_stator_yoke`: status 0, 10 ("Durchmesser und Radien nicht 0!") or 11 ("Versatz zu klein,
// Kreis NR.<row> nicht im Durchm. geschnitten !", also for a hole the far boundary would cut)
// with the message (60 characters); nothing is written on a refusal. `marker_next` the next
// region marker (1-based, in/out); status 3 when the markers run full; kStatusModelLimit
// (model/db/db_room.h) with the refusal told by the count the yoke reached ("Model limit
// reached: nodes (80000 at most, 80000 reached)") when the node or node-chain table has no room
// for the yoke's chains: the model and the markers are then as the call found them.
void sm_stator_yoke(int& status, std::string& message, int& marker_next);

}  // namespace quelm::model
