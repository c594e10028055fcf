// Boundary conditions given by coordinates: the pairing of two segments of the outer boundary
// (periodic, antiperiodic, or another code), and the pairing of the two sides of a model sector
// with the value-zero condition on the two boundary paths that join them.
//
// Every point is replaced by the nearest node that starts or ends a node chain. Segment 1 runs
// from point 1 to point 2, segment 2 from point 3 to point 4, both in the direction of the
// boundary loop (the mesh on the left); point 1 pairs with point 4 and point 2 with point 3.
// Statuses (the message cut to its length):
//   1 "There are no boundary nodes!" (points 1 and 4 coincide) or "Invalid boundary type!"
//   2 "This node is not a boundary node!"
//   3 "Different numbers of nodes in both segments or illegal sequence of nodes!" or
//     "Illegal sequence of nodes or overlapping segments!"
//   4, 5 (lua_def_bcond) "This node is not a boundary node!" on the path from point 2 to
//     point 3, from point 4 to point 1
// Conditions set before a failure stay set.
#pragma once

#include <array>
#include <string>

namespace quelm::qsl {

// Codes 0 (as 1) to 4 on the two segments: the value codes on both, the periodic codes pair
// them node by node.
void lua_def_bcond_tp(std::array<float, 4>& x, std::array<float, 4>& y, int code, int& status,
                      std::string& message);
// lua_def_bcond_tp, then value zero from point 2 to point 3 and from point 4 to point 1.
// Nothing (status 0) while meshing is switched off.
void lua_def_bcond(std::array<float, 4>& x, std::array<float, 4>& y, int code, int& status,
                   std::string& message);

}  // namespace quelm::qsl
