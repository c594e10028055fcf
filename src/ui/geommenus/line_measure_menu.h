// The line sub-menu of the geometry stage (mask MFGEOML): one straight geometry line between
// two picks, from a point by angle and length, in the direction of two picks, parallel to a
// picked line (through a point, or displaced along and across it) or orthogonal to it; an undo
// of the constructions made since the sub-menu was entered; and the measurements of a point's
// coordinates, the distance of two points and the angle between two lines, which change nothing
// in the model.
#pragma once

namespace quelm::ui {

// What the geometry menu shares with its line sub-menu during one visit of the stage.
struct GeomMenuVisit {
  int modified = 0;            // 1 after a construction since the undo copy was taken
  float last_distance = 0.0f;  // the last measured distance, m
  float last_angle = 0.0f;     // the last measured angle, degrees
};

// `geom_line_menu`: the sub-menu until RETURN. The working points P1 and P2 start at (0, 0);
// the modified flag is cleared on entry, so that its UNDO undoes only what it made.
void geom_line_menu(GeomMenuVisit& visit);

}  // namespace quelm::ui
