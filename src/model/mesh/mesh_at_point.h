// Meshing the region closed by node chains around a point, the loop of node-chain end nodes
// around a point, and meshing every closed region of the model.
//
// Statuses of the meshing at a point: 0 the superelement was defined and meshed; 1 the point
// lies in a meshed region (or in mesh without superelement); 2 no closed loop of node chains
// around the point; 3 overlapping chains or a loop that cannot be closed; 6 fewer than two
// chains form the loop; any other non-zero value: the mesh generator failed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace quelm::model {

// Meshes the region around (x, y) into a superelement. Does nothing while `ndchn_with_nodes`
// is 0 and then returns `status_in` as it came. Switches the graphics off (the generator
// switches them on again) and sets the mesh-made word. A negative `status_in` keeps " Mesh
// existing  at pointer location !!!" (status 1) and " pointer location external to object"
// (status 2) from the graphics window's message line.
Status mesh_se_at_point(float x, float y, int status_in = 0);
// As mesh_se_at_point without touching the graphics flag; `se` receives the key of the new
// superelement (also after a failure of the generator), 0 when none was created; statuses 1
// and 2 mark the point.
Status mesh_se_at_point_t(float x, float y, int& se, int status_in = 0);

// Tests the point against the existing mesh and has the superelement defined: status 1 with
// " Mesh already defined here !!" (graphics message line) in a meshed region, 1 with "Data
// error: Delete all Mesh, Define Mesh or SE-Mesh again" in a box for mesh without
// superelement; otherwise the status of the definition, the new key in `se` and its boundary
// in `chains`.
[[nodiscard]] int mesh_se_driver(float x, float y, int& se, std::vector<std::int32_t>& chains,
                                 std::string& message);

// The closed loop of node-chain end nodes around (x, y), walked clockwise: it starts at the
// chain whose start node is nearest to the point (the first in table order on equal
// distances), oriented so that the point lies to its right. `nearest` receives that start
// node. Status 0 when the loop closed (the first node is not repeated at the end); 1 when no
// loop was found (empty list: no chains, a dead end, or a walk that never closes, which stops
// once it has used every chain twice); 3 an overlapping chain was met (the list holds the
// nodes walked so far).
[[nodiscard]] int find_se_loop(float x, float y, int& nearest, std::vector<std::int32_t>& loop);

// Meshes every closed region of the model. Node chains with an open end are shown and the user
// asked to delete them or go on; then nothing is meshed and the status is 0. A failure gives
// status 1 with " Error in mesh generation " in `message` and on the graphics message line,
// and clears the mesh-made word.
// `limit`, when given, receives the table that ran full on the way (2 nodes, 3 elements, 0
// none).
[[nodiscard]] int mesh_all_regions(std::string& message, int* limit = nullptr);
// The meshing of a drawing (the script's create_mesh): the small features of a closed network
// sized first (size_feature_chains: a short side coarser than the chains it meets is divided),
// then mesh_all_regions. A drawing whose mesh at the sized features runs a table full is meshed
// as drawn instead, and the message line says so (kFeaturesAsDrawn): the sizing never makes a
// drawing that fits the tables fail. Where the tables may run full, a refused mesh leaves the
// drawing as drawn. The programs that lay and mesh their own chains
// (templates, the air gap's band) call mesh_all_regions and keep their node distances.
[[nodiscard]] int mesh_drawn_regions(std::string& message);
inline constexpr std::string_view kFeaturesAsDrawn =
    " Small features kept as drawn: their finer mesh does not fit the tables";

}  // namespace quelm::model
