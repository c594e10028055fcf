// The model-view window set from a bounding box, as the templates and the node-chain routines
// frame their geometry.
#pragma once

namespace quelm::model {

// Sets `zoom_window` to the box from (xmin, ymin) to (xmax, ymax) in metres, widened by the
// larger of 10 % of its width and 5 % of its height, its bounds rounded outward in whole
// millimetres (tens or hundreds for larger values), made square by lengthening the shorter
// side upward or to the right. Returns 1 (window unchanged) when a bound reaches 100,000 mm
// or the window is too small to show, else 0. The zoom stack is left empty.
int set_window_extent(float xmin, float ymin, float xmax, float ymax, int redraw);

}  // namespace quelm::model
