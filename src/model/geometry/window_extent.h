// The model-view window set from a bounding box, as the templates and the node-chain routines
// frame their geometry.
#pragma once

namespace quelm::model {

// Sets the model view to the box from (xmin, ymin) to (xmax, ymax) in metres, widened by the
// larger of 10 % of its width and 5 % of its height, its bounds rounded outward in whole
// millimetres (tens or hundreds for larger values), made square by lengthening the shorter
// side upward or to the right. The squared box is the requested window (`user_window`); the
// window set (`zoom_window`) is that box stretched to the graphics window's aspect. The view is
// redrawn when the window changes or `redraw` is non-zero. In a batch run (no graphics window)
// the window is only recorded: the kernel keeps its window and nothing is redrawn, so that the
// results of a script do not depend on what it framed. Returns 1 when a bound reaches
// 100,000 mm (nothing changed) or the window is refused as too small (the window in force at
// entry kept), else 0. The zoom stack is left empty on every return.
int set_window_extent(float xmin, float ymin, float xmax, float ymax, int redraw);

// The box of the points a window is framed on. It starts inverted (+1e20 to -1e20), so that a
// box that took no point is refused by set_window_extent and leaves the window as it was.
struct WindowBox {
  float xmin = 1e20f, ymin = 1e20f, xmax = -1e20f, ymax = -1e20f;
  void add(float x, float y);
  // set_window_extent of the box; its status.
  int frame(int redraw) const;
};

// Rounds one bound of the widened box, in millimetres, by its magnitude: up to 1 mm unchanged,
// then outward to whole millimetres, tens or hundreds (lower bounds down, upper bounds up, as
// the window's frame needs), from 10,000 mm to the nearest millimetre. False for a bound of
// 100,000 mm or more (or not a number), which no window can take.
bool round_window_bound(float& v, bool lower);

}  // namespace quelm::model
