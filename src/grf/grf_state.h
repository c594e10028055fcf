// State of the graphics kernel that the model routines read: the current world window of the
// drawing and the model view window with the depth of its zoom stack.
#pragma once

#include <array>

namespace quelm::grf {

// A window in world coordinates: xmin, xmax, ymin, ymax.
using Window = std::array<float, 4>;

struct GrfState {
  Window window{-1.0f, 1.0f, -1.0f, 1.0f};       // current window of the kernel
  Window zoom_window{-1.0f, 1.0f, -1.0f, 1.0f};  // current window of the model view
  int zoom_stack_depth = 0;
  int line_width = 0;      // line width of the drawing (0 the thinnest)
  int outline_colour = 6;  // colour in which superelement outlines are drawn
};

// The graphics kernel state of this run.
GrfState& grf_state();

// Sets the window in world coordinates; kept for `g_get_window`.
void g_window(float xmin, float xmax, float ymin, float ymax);
// The current window.
void g_get_window(float& xmin, float& xmax, float& ymin, float& ymax);
// Window coordinates to coordinates normalised to -1..1 across the current window.
void g_window_to_norm(float x, float y, float& xn, float& yn);
// Pushes pending drawing to the screen.
void g_flush();
// Sets the line width of the lines drawn from now on (0 the thinnest).
void g_lwidth(int width);
// Drawing primitives of the current picture: colour, move-to, draw-to, marker symbol
// (1 dot, 2 plus, 3 asterisk, 4 circle, 5 cross) and marker.
void g_color(int index);
void g_move(float x, float y);
void g_draw(float x, float y);
void g_marker_symbol(int number);
void g_marker(float x, float y);
// Attributes of the next filled polygon: fill kind (0 outline only, 1 filled), a second word,
// the colour index and the fill-pattern index.
void g_polygattr(int fill, int second, int colour, int pattern);

}  // namespace quelm::grf
