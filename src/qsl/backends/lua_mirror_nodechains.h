// The computational side of the script command that mirrors the node chains of the model, with
// their mesh, about an axis through two nodes of the outer boundary loop.
#pragma once

#include <cstddef>
#include <string>

namespace quelm::qsl {

inline constexpr std::size_t kMirrorMessageLength = 60;

// `lua_mirror_nodechains`: the axis through the boundary nodes nearest to (x1, y1) and (x2, y2)
// (metres). Status 0, or a positive status with `message` (blank-padded to 60 characters):
//   1   "Node has been NOT SELECTED! Try again." (the model has no node chain);
//   >1  "Error in nodechains: arguments 1, 2 lie on no boundary loop" (the first node is on
//       no boundary loop);
//   43  "Error in definition of mirror axis." (the second node is not on that loop, the axis
//       touches the piece in one node only); also status 1 when both points select one node;
//   451..454 "No transformation: <table> required:<n>, larger than limit:<m>", 467 and 46..50
//       the transformation's refusals; other codes with the transformation's own text.
// A failing transformation marks the two axis points and draws the axis. With meshing switched
// off the drawing is mirrored instead and the model is not touched.
void lua_mirror_nodechains(float x1, float y1, float x2, float y2, std::string& message,
                           int& status);

}  // namespace quelm::qsl
