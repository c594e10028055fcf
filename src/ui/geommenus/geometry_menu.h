// The geometry stage (`fem_geom`, mask MFGEOM): the construction points and lines of the model
// drawn with the pointer, snapped to existing points or to a grid: lines and measurements (the
// line sub-menu), polylines, splines, arcs and circles; joining and deleting points and lines;
// one step of undo; the transformation menu, the geometry exchange file and the CAD interface.
// QUIT / RETURN reads the model file back, SAVE / RETURN writes it and the parameter file; both
// switch the grid off and mark open line ends.
#pragma once

namespace quelm::ui {

// `fem_geom`: the menu until QUIT or SAVE / RETURN.
void fem_geom();

// The radius stored for a circle of `segments` chords about a picked centre: the polygon of
// that many sides with the circle's area (r unchanged below 3 segments).
float circle_polygon_radius(float r, int segments);

// Whether a grid step (mm) gives at most 2000 steps over the window extent (m).
bool grid_step_allowed(float extent, float step_mm);

}  // namespace quelm::ui
