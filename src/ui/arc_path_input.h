// Asking the user for a move path through the air gap: the start point (and for an arc the end
// point) by pointer input.
#pragma once

#include <string_view>

#include "calc/multi/move_paths.h"

namespace quelm::ui {

// `input_arc_path`: fills the points of `path` (mode 0: the start point; mode 1: the start and
// the end point) by pointer input, showing `message` on the message line of the graphics
// window over the model drawn again (its superelements, else its node chains); without a
// `message` the input prompts by itself: the line " Specify integration path by means of
// circle input:" (arc input:) on row 22 of the mask screen, and in the graphics window one
// prompt per point, the second " - Input point P2 for the 2nd angle:". It sets
// `path.radius` to the distance of the start point from the centre; once the points are given
// the pick series ends, so that windows blown up or zoomed for the picks are taken back. A path of
// kind 2 is asked for by its points like the others. `cancel` is 1 when an input was ended with
// the full stop, and at once in a batch run without an input log to answer it; `path` is then
// as it was.
void input_arc_path(calc::PathSpec& path, int& cancel, std::string_view message);

// The same path typed in the mask MFINPARC (mode 1 an arc, else a circle), about the origin:
// the radius in mm and, for an arc, the two angles in degrees. The path becomes one of kind 2
// (radius and angles, radians); a circle runs from 0 to 2 pi with its start point at 0.5 rad,
// an arc's points lie at its two angles. `cancel` 0, or 1 at once in a script or in a batch run
// without an input log.
void input_arc_path_keys(calc::PathSpec& path, int& cancel);

}  // namespace quelm::ui
