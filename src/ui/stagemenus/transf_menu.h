// The transformation menu of the stage TRANSF: the part of a meshed model inside a range drawn
// with the pointer moved, turned or scaled in place; copies of a region joined to it along two
// picked boundary segments (by translation or by rotation about the origin) and its mirror
// image; the stator or the rotor displaced against the other and the air-gap side of one of
// them deformed into an ellipse. Every operation can be taken back once with UNDO; QUIT /
// Return reads the model file back, SAVE / RETURN checks the node chains and writes the model
// and parameter files.
#pragma once

#include <cstdint>
#include <vector>

#include "model/transform/transf_core.h"

namespace quelm::ui {

// What the menu keeps for the run: the angle field's value and the work lists of the
// operations.
struct TransfMenuState {
  // The value of ROTANG (degrees): set to 0 on entry, kept between the operations of a visit.
  float rotang = 0.0f;
  // The range of the move, turn or scaling in hand (cartesian metres, at most 10000 points).
  std::vector<float> range_x, range_y;
  // The boundary loop through the first picked node and the seam pairs of a copy or mirror.
  std::vector<std::int32_t> boundary_list;
  std::vector<model::SeamPair> pair_list;
  // The elements and nodes of the side that a displacement or the ellipse moves.
  std::vector<std::int32_t> region_elements, region_nodes;
};

TransfMenuState& transf_menu_state();

// `fem_transf`: the menu on the masks MFTRANS / MFTRAXY until QUIT or SAVE / RETURN.
void fem_transf();

}  // namespace quelm::ui
