// The extent of the model's geometry points or nodes that the CAD exchange frames its window
// on: the drawing it imports, the exchange files it reads and the part it centres are shown
// together with the origin the model turns about.
#pragma once

#include "model/geometry/window_extent.h"

namespace quelm::model {

// Widens the box by every geometry point (the box unchanged without one), then puts its
// lower-left corner on the origin where it lies above or right of it.
void extent_geom_points(WindowBox& box);

// The box of every node (lower-left (0, 0) without one), its lower-left corner put on the
// origin where it lies above or right of it or within 1e-6 m of it.
void extent_nodes(WindowBox& box);

}  // namespace quelm::model
