// Drawing primitives and attributes of the graphics kernel. Each acts at once on the screen
// device (`gd_*`) and, while a segment is open, appends its primitive record to the segment's
// scratch file, so that a replay calls it again with what it recorded. Coordinates are world
// coordinates of the current window; clipping is done on them before the 3-D projection.
#pragma once

#include <string_view>

#include "grf/grf_state.h"

namespace quelm::grf {

// Marker symbols.
inline constexpr int kMarkerDot = 1;
inline constexpr int kMarkerPlus = 2;
inline constexpr int kMarkerAsterisk = 3;
inline constexpr int kMarkerCircle = 4;
inline constexpr int kMarkerCross = 5;

// Attributes.
// The kernel's current window, without the screen and the segment: the conversions keep the
// last window with an extent on both axes.
void set_kernel_window(const Window& window);
void g_window(float xmin, float xmax, float ymin, float ymax);
void g_viewport(float xmin, float xmax, float ymin, float ymax);
// The colour index, mapped by the colour tables of the directory while a segment is open.
void g_color(int index);
// Line width: 16383 and below thin, above a thick line of (width >> 11) - 6 units.
void g_lwidth(int width);
void g_marker_symbol(int symbol);
void g_background_color(int index);
// Text width and height (world units), horizontal (1 left, 2 centre, 3 right) and vertical
// (1 bottom, 2 middle, 3 top) justification.
void g_textattr(float width, float height, int hjust, int vjust);
// Attributes of the next filled polygon: edge, interior, colour index and a fourth value.
void g_polygattr(int edge, int interior, int colour, int fourth);
void g_clipp(bool on);
void g_flush();

// Drawing.
void g_move(float x, float y);
void g_draw(float x, float y);
void g_draw_noclip(float x, float y);
// A marker of the current symbol; outside the window (clipping on) recorded but not drawn.
void g_marker(float x, float y);
// A text at (x, y); trailing blanks go (one character stays), at most 132 characters.
void g_text(float x, float y, std::string_view text);
// The width of the text as `g_text` shows it on the screen device with the current text
// attributes, in window coordinates; 0 when the device cannot tell (it draws no characters).
float g_text_width(std::string_view text);
// A filled polygon of n points; more than 19998: error 10 and the first 19998; fewer than 3:
// nothing.
void g_fill_polygone(const float* x, const float* y, int n);
void g_fill_polygone_noclip(const float* x, const float* y, int n);

// Queries and conversions.
void g_get_window(float& xmin, float& xmax, float& ymin, float& ymax);
void g_get_viewport(float& xmin, float& xmax, float& ymin, float& ymax);
void g_get_position(float& x, float& y);
void g_get_color(int& index);
void g_norm_to_window(float xn, float yn, float& x, float& y);
// Window coordinates to -1..1 across the window; an axis without extent maps to 0.
void g_window_to_norm(float x, float y, float& xn, float& yn);
// The colour index through the colour tables of the segment, its picture or the root.
int map_color(int index);

// Screen only.
void g_clear_screen();
void g_nop();

// 3-D view: x' = dy cos(phi) - dx sin(phi) + x0,
//           y' = -(dx cos(phi) + dy sin(phi)) sin(theta) + dz cos(theta) + y0.
void g_3d_projection(bool on, int mode);
void g_set_3d_view(float phi, float theta, float x0, float y0, float z0);
void g_project_3d(float& x, float& y, float z);

// Pointer: a logged pick of the input log being replayed, else a click in the graphics window;
// the pick is handed to the input log.
void g_get_locator_position(float& x, float& y, int& key);
void g_locator_rotation(bool on);
// The locator mode: 1 the positions come from a tablet, 0 from the pointer. Only kept: the
// screen of this version has no tablet.
void g_set_locator_mode(int mode);

}  // namespace quelm::grf
