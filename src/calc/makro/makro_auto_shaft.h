// The shaft of a MAKRO_AUTO model: one angular sector, solid or with a hub and one web, meshed,
// given the shaft material and copied round the modelled part of the circumference.
#pragma once

#include <array>

namespace quelm::calc {

struct MakroShaftArgs {
  float d = 0.0f;        // shaft diameter, mm
  float dh = 0.0f;       // hub diameter of a web shaft, mm
  float alpha = 0.0f;    // web coverage, %
  float node_mm = 0.0f;  // node distance, mm
  float ref_deg = 0.0f;  // reference angle of the first sector, degrees
  int n = 0;             // sectors on the circumference
  int nm = 0;            // sectors in the model
  bool solid = true;
  float curve_key = 0.0f;  // 0: linear iron
  float mu_r = 0.0f;
  float length_fraction = 1.0f;
};

// The node count of a piece of `length` at the node distance `d`: nearest whole of L/d plus 1;
// 2 or less becomes 8, above 12 becomes 12.
[[nodiscard]] int shaft_piece_nodes(float length, float d);

// Builds the shaft. A web shaft whose hub lies outside (D/3, D) or whose web coverage lies
// outside (0, 100) %, or a sector count below 1, is refused with a message and nothing is
// built: false. A sector whose copies are refused (more sectors in the model than on the
// circumference, a table limit) is reported and leaves the shaft unfinished: false. A sector
// whose chains the node or node-chain table has no room for leaves the model as it was at the
// call: false, the refusal counted for ChainRoomWatch (its caller names it).
bool makro_auto_shaft(const MakroShaftArgs& a);

}  // namespace quelm::calc
