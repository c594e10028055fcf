// Movement and force paths as point lists: a circle about a centre, an arc between two points
// (a spiral when their radii differ) or an arc given by radius and two angles.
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

// Points of a movement or force path (at most 10000). A centre within the pick distance of
// the origin (relative to the box of the nodes, not to the view) becomes exactly the origin.
// Kind 2: from start - 0.021 to end - 0.021 rad at the given radius. Mode 1: counter-clockwise
// from point 1 to point 2, the radius running linearly from one to the other. Circles start at
// -0.004 rad and close on their first point; on a sector model (node chains whose largest angle
// is below 1.8 pi) they start 0.04 rad before the smallest node-chain angle and stay open. At
// least 45 points, one per reference length of the model (1 % of its extent) and at most 0.5
// degrees apart. A start point inside the mesh is moved on by up to nine steps of 0.005 rad to
// one outside it, when there is one.
void def_move_path(PathSpec& spec, std::vector<float>& x, std::vector<float>& y);

// Points of a path for the winding routines: at least 150, at most about 800 steps per turn;
// kind 2 arcs span end - start brought into 0 .. 2 pi; circles run from -0.004 rad once round
// and close on their first point.
void def_coil_path(PathSpec& spec, std::vector<float>& x, std::vector<float>& y);

}  // namespace quelm::calc
