// The join of a stator and a rotor built separately by the templates, from the corners they
// recorded alone (`airgap_corners`): two short chains across the air gap and its band meshed,
// the band between the rotor and a yoke part below it given iron, and the side boundaries
// paired periodically or antiperiodically.
#pragma once

#include <string>

namespace quelm::model {

inline constexpr const char* kJoinCornerAtOrigin = "At least on point is (0,0)";
inline constexpr const char* kJoinYokeNoDistance = "Yoke connecting nodes have no distance";
inline constexpr const char* kJoinYokeNotAligned = "Yoke connecting nodes are not aline";
inline constexpr const char* kJoinAirgapNoDistance = "Airgap connecting nodes have no distance";
inline constexpr const char* kJoinAirgapNotAligned = "Airgap connecting nodes are not aline";
inline constexpr const char* kJoinBandMeshFailed = "Mesh of the air-gap band failed";
inline constexpr const char* kJoinYokeMeshFailed = "Mesh of the yoke band failed";

// The polar angle of (x, y) in [0, 2 pi): an angle within `tol` of 2 pi counts as 0.
double join_corner_angle(float x, float y, double tol = 1e-5);

// `join_stator_rotor_new`: joins the stator's air-gap corners (1 at the end of its sector, 2 at
// the start) with the rotor's (3, 4), and when a yoke part lies below the rotor (its outer
// corners 7, 8 not at the origin) the rotor's inner corners (5, 6) with them; the side
// boundaries (31 .. 34) get code 4 when the symmetry sector holds an even number of poles,
// else 3. Status 1 and the message (60 characters at most) when a corner lies at the origin, a
// pair has no radial distance or a band could not be meshed, or the node or node-chain table
// has no room for the chains (the message the refusal: "Model limit reached: node chains
// (80000 at most, 79999 in use)", the count of the stator and rotor put back: the limit less it
// is the room they leave the join, as join_airgap_models tells it); the model is then as it
// was. A
// pair that is not aligned is said in the message, and the join is made all the same.
void join_stator_rotor_new(int& status, std::string& message);

}  // namespace quelm::model
