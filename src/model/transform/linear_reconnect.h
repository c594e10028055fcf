// Joining the moved part of a model to the fixed part again after a straight shift: the side
// chains that close the air-gap band, the periodic pairing of the sides and the interior
// chains that the move path cut.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "model/transform/airgap_cut_state.h"

namespace quelm::model {

// `reconnect_linear_move`: pairs = boundary cuts (npairs of them; 3 is taken as 2), cuts =
// interior cuts (ncuts, capped at 300 in the caller's variable), the move-path polygon already
// shifted by (dx, dy), counts = chain counts of the boundary cuts, corners = C1..C4 of the outer
// boundary. keep_values non-zero: new nodes of a pair with boundary code 2 carry its potential.
// Status 0 done without remeshing, 5 done and a mesh stands, 1 the final mesh failed, 100
// failure, kStatusModelLimit (db_room.h) when the node or node-chain table had no room for a
// run of new chains (that run not laid, the refusal counted for ChainRoomWatch) or a mesh of
// all regions was refused so (MeshLimitWatch); the caller puts the model back.
void reconnect_linear_move(BoundaryCuts& pairs, int& npairs, InteriorCuts& cuts, int& ncuts,
                           int npoly, std::span<const float> xpoly, std::span<const float> ypoly,
                           std::span<const int> counts, float dx, float dy, int& status,
                           int keep_values, const std::array<std::int32_t, 4>& corners);

}  // namespace quelm::model
