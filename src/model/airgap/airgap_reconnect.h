// Closing the air-gap band again after the rotor was turned: new node chains across the gap
// where the move path cut the old ones, the band meshed anew and the periodic partners of the
// new boundary nodes restored.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "model/transform/airgap_cut_state.h"

namespace quelm::model {

// `reconnect_cut_lines`: closes the band at one or two cut lines (a: n lines; b: m interior
// cuts, only the first used when n is 0). `cut_segments` and `interior_segments` are the chain
// counts along the cut lines; (x0, y0) the default mesh point; `periodic_repair` non-zero
// restores the periodic partners at the ends of the lines, `corners` (A, B, C, D of the outer
// boundary) bound the range pairing. Out: status 0 nothing done, 5 band closed and meshed,
// 1 no boundary list at the line, kStatusModelLimit (db_room.h) when the node or node-chain
// table had no room for the new chains (nothing laid, counted for ChainRoomWatch; the caller
// puts the model back), a mesh-generator code on failure (2 and 3 are failures to the caller; a
// mesh that ran a table full is counted for MeshLimitWatch); (mesh_x, mesh_y) the mesh point
// used.
void reconnect_cut_lines(BoundaryCuts& a, int n, InteriorCuts& b, int m,
                         std::span<const int> cut_segments, std::span<const int> interior_segments,
                         float x0, float y0, int periodic_repair, int& status, float& mesh_x,
                         float& mesh_y, const std::array<std::int32_t, 4>& corners);

// `reconnect_cut_pairs`: closes the band at four cut lines taken as two pairs (rows 1-2 and
// 3-4 of `cuts`; rows of a pair may be swapped), or at the first interior cut when n is 0.
// Status 0 nothing done, 5 closed and meshed, kStatusModelLimit when the node or node-chain
// table had no room for a pair's chains (no further pair closed), else the mesh generator's
// code. mesh_x,
// mesh_y receive the mesh point of each pair.
void reconnect_cut_pairs(BoundaryCuts& cuts, int n, InteriorCuts& internal_cuts, int m,
                         std::span<const int> cut_segments, std::span<const int> internal_segments,
                         int& status, std::array<float, 2>& mesh_x, std::array<float, 2>& mesh_y);

}  // namespace quelm::model
