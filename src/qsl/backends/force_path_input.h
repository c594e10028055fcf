// The force paths of the fast calculations before their position loop (`input_move_path`):
// every path gets its list of points, regenerated from the definition the calculation readers
// stored (`force_path_tab`) into the path's points of `move_path_tab`.
#pragma once

#include <string>

namespace quelm::qsl {

// Status 0, or 1 with the message (cut to `message_len`). More than three paths are cut to
// three. A circle or arc (path type not 0) runs from definition point 1 (its full circle when
// the open flag is 0 or below, or point 2 is the origin; else the arc to point 2); a point 1 at
// the origin leaves the path without points and ends the call (later paths keep theirs). A
// polyline runs through its definition points, closed on its first point when the open flag
// is 0. A path that is not defined in an interactive run would be asked for with the pointer:
// this build has no such dialog (status 1, "force path input is not available in this
// version").
void input_move_path(int& status, std::string& message, int message_len);

}  // namespace quelm::qsl
