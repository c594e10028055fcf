// Paths for the winding routines: a circle about a centre, or an arc between two points or
// between two angles, as a list of points.
#pragma once

#include <vector>

namespace quelm::calc {

// The definition of one path and its outputs.
struct PathSpec {
  int mode = 0;    // 0 closed circle through point 1; 1 arc from point 1 to point 2; else circle
                   // without its closing point
  int kind = 0;    // 2 arc given by centre, radius and two angles; else given by points
  int colour = 0;  // drawn when positive
  float xc = 0.0f, yc = 0.0f;                  // centre, m (may be snapped to the origin)
  float radius = 0.0f;                         // kind 2: the radius; out: the last interior radius
  float start_angle = 0.0f, end_angle = 0.0f;  // kind 2, rad
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
};

// Points of the path for the winding routines: at least 150 before the angular resolution
// rule, which keeps about 800 steps per turn; a circle runs from -0.004 rad once around and
// closes on its first point.
void def_coil_path(PathSpec& spec, std::vector<float>& x, std::vector<float>& y);

}  // namespace quelm::calc
