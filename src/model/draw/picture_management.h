// The pictures of the graphics window as the model drawing, the diagrams and the field plots
// share them: the set-up of the window, the fresh start of a drawing, the dot grid, the views
// of the segments frozen around a zoom or a hardcopy, the inset view (a magnified patch of the
// model in the lower right corner of the window) and the first drawing of the model.
//
// Transient drawing goes into the segment "SCRATCH" (grf/scratch_segment.h); the routines here
// that draw for themselves take it out of the way and give it back as it was.
#pragma once

namespace quelm::model {

// Sets up the graphics window once at the start of a run, in every mode (without a screen the
// switched-off device answers): fills the colour and pattern tables, removes work files left
// in the run's scratch folder, opens the window and takes its aspect, sets the model view
// window (the asked-for window stretched to that aspect) and the viewport (x -1 .. 2 aspect - 1,
// y -1 .. 1), the background colour, closes the scratch segment and the inset view, gives the
// flux-line plots their start values and marks the window open with the axes switched on.
void init_graphics_window();

// Fresh start of a drawing: the window cleared, every segment of the current picture hidden
// (a segment opened again becomes visible and is appended to), the drawing order reset, the
// transient segments "SCRATCH", "COLGRAD", "CONVPLOT", "FOURPLOT" and "PLOT_2D" deleted (the
// scratch segment open again, empty, when it was open), the inset view closed, the dot grid
// drawn when it is switched on, then the coordinate axes. Nothing is redrawn: callers draw
// what they want shown. Nothing at all while graphics are off or no window is open.
void redraw_pictures();
// The same without the coordinate axes.
void redraw_pictures_plain();

// Dots at every multiple of the grid spacing inside the model view window, the origin marked
// with a circle, in a colour that stands out on the background; never recorded in the scratch
// segment. Nothing while graphics are off, for a spacing that is not positive, or for a grid of
// more than 1000 dots in a row or a column.
void draw_grid();

// The view drawn again after a change of its window (the zooms, a new background): with clear
// not 0 the screen cleared and the coordinate axes with the label block drawn anew in the
// current window (colour 1 of the colour map, stepped off the background); then the current
// picture replayed outside every segment and the inset view painted again when it is open.
// The scratch segment is closed meanwhile and opened again as it was; window and viewport are
// as on entry afterwards.
void draw_view_frame(int clear);

// Mode 0 freezes the view of every segment of the current picture: each keeps the current
// window and viewport as its own, so that it is replayed so whatever the zoom ("PLOT2D",
// "PLOT3D" and "CONVPLOT" excepted: they follow the current view). Mode 1 releases them. Any
// other mode, or no current picture: nothing.
void save_rest_views(int mode);

// Opens the inset view around the model point: the patch is the lower right fifth of the
// current window, and it shows the model one sixtieth of the window's width and height about
// the point on each side; it is painted at once. Nothing while graphics are off.
void open_inset_view(float x, float y);
// Closes the inset view and erases its patch (painted in the background colour). Nothing when
// it is not open.
void close_inset_view();
// When the inset view is open: paints its patch again and replays the current picture into it.
void draw_overview();
// When the inset view is open: the current marker at the model point, in the inset.
void mark_overview(float x, float y);
// When the inset view is open: closes it and opens it again about the same point, so that it
// shows the model as it is now.
void refresh_inset_view();

// The model on a fresh start of the drawing, drawn only the first time (`draw_model` and the
// superelement symbols of the mode); afterwards only the fresh start. Nothing while graphics
// are off.
void show_model(int mode);

// Resets the kernel's marker bookkeeping after a template has drawn its contour. The kernel of
// this version keeps no such word, so there is nothing to reset.
void grf_reset_marker();

}  // namespace quelm::model
