// The force paths of the fast calculations before their position loop (`input_move_path`):
// every path gets its list of points in `move_path_tab`, regenerated from the definition the
// calculation readers stored (`force_path_tab`), or asked for in an interactive run. A path
// without a definition (no definition points) that has points keeps them, with a line in the
// log: a model file holds the points of its paths, not their definitions.
#pragma once

#include <string>

namespace quelm::qsl {

// Status 0, or 1 with the message (cut to `message_len`). More than three paths are cut to
// three. A circle or arc (path type not 0) runs from definition point 1 (its full circle when
// the open flag is 0 or below, or point 2 is the origin; else the arc to point 2); a point 1 at
// the origin leaves the path without points and ends the call (later paths keep theirs). A
// polyline runs through its definition points, closed on its first point when the open flag
// is 0. In an interactive run a path that is not defined is asked for: its type in the mask
// MFPATH, then a polyline point by point with the pointer ("." ends it from the fourth point
// on, the eighth ends it; "." before any point: status 1 "Error in move or force path input",
// also on the mask's message line), or a circle or arc through `input_arc_path` (leaving it
// leaves the path without points; a first point outside the mesh or not in air: status 1
// "Position fc-radius not in air", the path cleared). A failure ends the call.
void input_move_path(int& status, std::string& message, int message_len);

}  // namespace quelm::qsl
