// The sliding interface of the time stepping: the mesh is cut along the sliding circle so that
// the rotor turns against the stator. Every element that crosses the circle gets its own copy
// of each rotor-side node; the copies (on the air-gap side) are listed by angle beside the
// rotor nodes they were made from, and each step couples every copy to the turned rotor nodes
// through the links of its skew slice.
//
// Positions are 1-based: stator node(k), rotor node(k) and angle(k) are at index k - 1; a
// closed ring repeats position 1 at position C + 1.
#pragma once

#include <string>
#include <vector>

namespace quelm::ts {

// Most copies of one interface.
inline constexpr int kSlideMaxCopies = 2000;
// Status of a refused interface (the model is left as it was).
inline constexpr int kSlideRefused = 1;

// `slide_interface`.
struct SlideInterface {
  double radius = 0.0;  // m
  int copies = 0;       // C
  std::vector<int> stator_node, rotor_node;  // C (+ 1 for a ring) keys
  std::vector<double> angle;                 // C polar angles of the copies, rising
  int positions = 0;                         // N: C - 1 for a sector, C for a ring
  int slaves = 0;                            // M = N
  // By node key: +k for the copy at position k, -k for the rotor node at position k, else 0.
  std::vector<int> position;

  int node_position(int key) const {
    return key >= 1 && key < static_cast<int>(position.size())
               ? position[static_cast<std::size_t>(key)]
               : 0;
  }
};

// `def_slide_interface_ts`: cuts the mesh at the sliding radius `m.sl_radius` (metres
// here; the script gives it in mm). The nodes
// to copy must number 0 or 2 .. 2000, lie on one circle and be equally spaced (within 1 % of
// the pitch, between the two ends of a sector, all round for a ring); otherwise status
// kSlideRefused with a message naming the radius and the first bad node, and the model is not
// changed. Copies the node or node-chain table has no room for are refused so as well, with
// kStatusModelLimit (model/db/db_room.h) and "Sliding interface at r = 30.000 mm: Model limit
// reached: nodes (80000 at most, 79990 in use)". A radius that is not positive leaves no interface.
[[nodiscard]] int def_slide_interface_ts(std::string& message);

// The interface of this run, cleared (no copies, every position 0).
void clear_slide_interface();

}  // namespace quelm::ts
