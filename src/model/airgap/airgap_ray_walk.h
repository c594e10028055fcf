// The air-gap corners that the templates saved, followed along their rays through the mesh of
// each part to the nodes that face the gap, and the test whether the gap between the parts is
// already occupied by elements. Entries 1 to 4 of the corners are P0..P3 of `airgap_corners`
// (1 and 2 one part, 3 and 4 the other); the part with the larger radius is the outer one.
#pragma once

namespace quelm::model {

// Statuses of next_node_on_ray.
inline constexpr int kRayNodeFound = 0;
inline constexpr int kRayNoNode = 1;
inline constexpr int kRayBadDirection = -1;

// Calls of next_node_on_ray after which a walk counts as failed.
inline constexpr int kRayWalkCalls = 100;

// `next_node_on_ray`: one step from (x, y) along its ray about the origin, outward
// (direction 1) or inward (-1): among the nodes of the elements that hold the node nearest to
// the point (pick window factor 1.0; the point is moved onto that node), the last one in
// element-table and node-list order whose angle differs from the point's by less than 0.001
// (no wrap-around) and whose radius is larger (outward) or smaller (inward). (next_x, next_y)
// are written only when such a node is found. Status: 0 found, 1 none, -1 a direction other
// than +-1 met a node on the ray.
void next_node_on_ray(int direction, float& x, float& y, float& next_x, float& next_y,
                      int& status);

// `walk_airgap_corners`: the corners of the outer part (1 and 2) walked inward and of the inner
// part (1 and 2) walked outward to the last node on their rays, each on its own. A corner that
// does not move strictly towards the gap, or whose walk takes 100 calls, keeps its saved
// coordinates and sets error 1; otherwise error is 0.
void walk_airgap_corners(float& outer1_x, float& outer1_y, float& inner1_x, float& inner1_y,
                         float& outer2_x, float& outer2_y, float& inner2_x, float& inner2_y,
                         int& error);

// `airgap_band_meshed`: flag 1 when an element at the node nearest to corner entry 1 (then at
// entry 3) has a node strictly inside the middle 80 % of the radial gap between entries 1 and 3;
// else 0. A saved corner that nearly coincides with its node is moved onto it.
void airgap_band_meshed(int& flag);

}  // namespace quelm::model
