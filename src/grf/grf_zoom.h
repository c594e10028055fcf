// Zoom windows of the model view: the history of up to 100 earlier windows, the refusal of
// windows too small to be represented, and the window set on the kernel, redrawn and kept in
// the parameter file. Every routine ends with set_zoom_window; status 0 when the new window was
// set, 1 when it was refused.
#pragma once

#include "grf/grf_state.h"

namespace quelm::grf {

// The window of an area (x1, x2, y1, y2) in the graphics window's aspect k:
// (x1, x1 + k (x2 - x1), y1, y2).
Window frame_aspect(const Window& area);
// The part of a window (xmin, xmax, ymin, ymax) that a picture of the graphics window's aspect
// a covers: with margins e = 0.025/1.05 of the width and f of the height,
// (xmin + e, xmin + e + (xmax - xmin - 2e) / a, ymin + f, ymax - f).
Window frame_margin(const Window& window);
// The same without margins: (xmin, xmin + (xmax - xmin) / a, ymin, ymax), the window as the
// window fields of the graphics parameters show it.
Window frame_no_margin(const Window& window);
// Pushes a window onto the zoom history; the 101st push drops the oldest.
void zoom_push(const Window& window);
// `push_zoom_window`: with do_push non-zero and the history switched on, pushes the window;
// with keep 0 the history is then emptied and the home window becomes the square window of
// the pushed one's width from its lower left corner.
void push_zoom_window(const Window& window, int do_push, int keep);

// Makes the current zoom window effective, or refuses it (" Enlargement too small !! ") when
// an extent is at most 1e-5 of the sum of its bounds' magnitudes: then `previous` is the zoom
// window again and the entry the caller pushed is dropped.
void set_zoom_window(const Window& previous, int& status);
// The kernel's window becomes the zoom window when they differ. A batch run keeps the two
// apart (set_window_extent records the view without making it the kernel's); whoever draws a
// picture of the view calls this first, so the picture shows what the view frames.
void kernel_window_to_view();
// Fits the view to the box with margins when the flag is 0; the flag receives the status.
void zoom_fit_area(float x1, float y1, float x2, float y2, int& flag_status);
// `zoom_fit_margins`: the view fitted to the box with margins, the aspect kept (zoom_fit_area
// with flag 0); the status.
void zoom_fit_margins(float x1, float y1, float x2, float y2, int& status);
// Fits the view to the box with fixed margins (four times the margin below); returns the
// enlarged box, squared, in the corners.
void zoom_fit_box(float& x1, float& y1, float& x2, float& y2, int keep, int& status);
// Zooms to the rectangle; with keep the rectangle takes the aspect of the last box zoom.
void zoom_to_rectangle(float& x1, float& y1, float& x2, float& y2, int keep, int& status);
// Zooms to the rectangle of the two points, keeping no aspect.
void zoom_push_area(float x1, float y1, float x2, float y2, int& status);
// Makes the rectangle of the two points the window as it is, without the aspect of the
// graphics window; the current window is pushed first.
void zoom_set_area(float x1, float y1, float x2, float y2, int& status);
// Goes back to the newest window of the history (with an empty history sets the current
// window again).
void zoom_back(int& status);

}  // namespace quelm::grf
