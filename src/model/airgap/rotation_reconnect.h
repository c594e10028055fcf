// Closing the band after a meshed range was turned about the origin (the transformation of a
// range with its mesh): the range's cut lines as the cut search left them, the band meshed anew
// and the new boundary nodes paired as periodic partners.
#pragma once

#include <span>

#include "model/transform/airgap_cut_state.h"

namespace quelm::model {

// `reconnect_after_rotation`: closes the band at the first two cuts of `a` (n_cut of them) or,
// with no cut, at the first interior cut of `b` (n_int). The caller's tables are brought in
// order in place: column 1 the end nearer the origin, the outer ends moved to the corners of
// the gap surface, the two cuts exchanged when the surface runs the other way. `cut_chains`
// and `interior_chains` give the chain counts of the new lines; (x0, y0) is the mesh point
// when no arc node is needed. With `periodic_mode` non-zero the new boundary nodes on both
// sides of the band are paired by the code of the periodic cut. Out: status 0 nothing to do,
// 5 the band closed and meshed (locally or by meshing the whole model again), 1 no boundary
// list at a cut, kStatusModelLimit (db_room.h) when the node or node-chain table had no room
// for the closing's chains (nothing laid, the refusal counted for ChainRoomWatch; the caller puts
// the model back), or the code of a failed whole-model meshing (a mesh that ran a table full is
// counted for MeshLimitWatch); (mesh_x, mesh_y) the point the band was meshed at.
void reconnect_after_rotation(BoundaryCuts& a, int n_cut, InteriorCuts& b, int n_int, float x0,
                              float y0, int periodic_mode, int& status,
                              std::span<const int> cut_chains, std::span<const int> interior_chains,
                              float& mesh_x, float& mesh_y);

}  // namespace quelm::model
