// The pictures of the graphics window as the model drawing, the diagrams and the field plots
// share them: the fresh start of a drawing, the inset view and the first drawing of the model.
#pragma once

namespace quelm::model {

// Fresh start of a drawing: every segment of the current picture hidden, the window cleared,
// the transient segments deleted, the grid and the coordinate axes drawn. Nothing while
// graphics are off or no window is open.
void redraw_pictures();
// The same without the coordinate axes.
void redraw_pictures_plain();
// Marks the point in the inset view when the inset view is shown.
void mark_overview(float x, float y);
// When the inset view is open: closes it, opens it again around its point and clears the
// inset flag, so that it shows the model as it is now.
void refresh_inset_view();

}  // namespace quelm::model
