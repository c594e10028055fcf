// The geometry of the model drawn: its lines (the line table between its points) in one
// colour, its points as markers, and both together as the point redraw of the menus.
#pragma once

#include "base/work_control.h"

namespace quelm::model {

// The Ctrl-C flag a drawing clears first and polls: `set` stores a value, `get` reads it. By
// default the program's own `break_flag` (base/work_control.h); a test may hand over another.
struct InterruptFlag {
  void (*set)(int) = set_break_flag;
  int (*get)() = get_break_flag;
};

// Records the colour as the geometry colour of the drawing and, while graphics are on, draws
// every geometry line in it, in the order of the line table: from its first point to its
// second, straight, or as an arc about the origin when a point link is negative and the ends'
// radii are equal within the arc tolerance ((r1 + r2) * tolerance > |r1 - r2|). A line with a
// zero point link, or one whose point cannot be read, is left out. The interrupt flag is
// cleared first; once it is set the drawing stops after the current line (what is drawn
// stays). The picture is flushed at the end.
void draw_geometry_lines(int colour, const InterruptFlag& interrupt = {});

// Records the colour as the points colour (PNTCOL) and draws every geometry point, in the order
// of the point table, as the dot marker in it; flushed. Nothing while graphics are off.
void draw_points(int colour);
// The geometry drawn again: every line in the lines colour (LINCOL), then every point in the
// points colour (PNTCOL). Nothing while graphics are off.
void redraw_points();

}  // namespace quelm::model
