// The plot drivers behind `g_render_pictures`: the state they share during a rendering, the
// mapping of a segment's window onto the plot area, and the PostScript, HPGL and SVG writers of
// the primitive records.
//
// Mapping of window coordinates to device units: x' = x sx + tx, y' = y sy + ty, with the
// viewport (-1..1) spread over the plot area 0..PW, 0..PH and the window over the viewport.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "grf/grf_records.h"
#include "grf/grf_state.h"

namespace quelm::grf {

// Plot size units.
inline constexpr double kCmPerPoint = 0.035277776;
inline constexpr double kCmPerPlotterUnit = 0.0025;
inline constexpr double kSvgUnitsPerCm = 10.0;

// A segment's attributes as the plot starts it with.
struct SegmentPlotAttributes {
  Window window{};
  Window viewport{};
  int line_width = 1;
  int colour_count = 16;
  float text_width = 0.0f, text_height = 0.0f;
  int hjust = 1, vjust = 1;
  std::array<int, 4> polygon{0, 0, 5, 1};  // edge, interior, colour index, fourth value
};

// `grf_plot_state`: the drivers' state of the run. The mapping and the current attributes are
// set anew at every segment start; pen, character size and the SVG fields carry over.
struct PlotDriverState {
  int pw = 0, ph = 0;  // plot area in device units
  double sx = 1.0, sy = 1.0, tx = 0.0, ty = 0.0;
  double m = 1.0;  // PostScript: (sx + sy) / 2, the factor of the written coordinates
  double k = 1.0;  // SVG: (sx + sy) / 2, the one scale of both axes
  Window window{-1.0f, 1.0f, -1.0f, 1.0f};
  Window viewport{-1.0f, 1.0f, -1.0f, 1.0f};
  int line_width = 1;
  int colour_count = 16;
  float text_width = 0.0f, text_height = 0.0f;
  int hjust = 1, vjust = 1;
  // The last point of a move, draw, marker or text position, or a polygon's first point.
  float pen_x = 0.0f, pen_y = 0.0f;

  // PostScript: a "lineto" waits for its " stroke"; the path has a current point.
  bool ps_pending = false;
  bool ps_current_point = false;

  // HPGL: character size in plotter units and the symbol-mode character of markers.
  double hpgl_cw = 0.0, hpgl_ch = 0.0;
  char hpgl_marker = '.';

  // SVG: current point (SVG units), text placement, colour names, polygon style, marker.
  double svg_x = 0.0, svg_y = 0.0;
  double svg_font_size = 0.0;
  std::string svg_anchor = "start";
  std::string svg_vertical = "bottom";
  std::string svg_stroke = "rgb(225,0,0)";
  std::string svg_fill = "rgb(225,0,0)";
  int svg_edge = 0, svg_interior = 0;
  int svg_marker = 1;
};

PlotDriverState& plot_driver_state();

// Common to the devices (grf_render.cpp).
// Computes sx, sy, tx, ty for the window and viewport; PostScript also writes its set-up block.
// SVG draws both axes with one scale k, the smaller of sx and sy, with tx and ty that centre the
// window in the viewport.
void g_write_scale_factors(int unit, const Window& window, const Window& viewport, int line_width,
                           int device);
// A window (kind 14) or viewport (kind 15) record: the current one of the plot and the kernel.
void plot_take_window(int kind, const Window& values);
// The same for a record inside a segment, and the mapping computed again for it.
void plot_change_window(int unit, int kind, const Window& values, int device);
// Makes the text attributes the current ones.
void plot_take_text_attributes(float width, float height, int hjust, int vjust);
// A record of a plot device to its driver; the end of a segment.
void plot_write_record(int unit, int device, const Primitive& p, const float* x, const float* y);
void plot_close_segment(int unit, int device);

// PostScript (plot_postscript.cpp). `colour` selects the RGB colour procedure; the bounding box
// holds the picture as `ps_write_paper_format` places it on the paper.
void g_write_ps_header(int unit, int orientation, float width_cm, float height_cm,
                       std::string_view file, int pictures, bool colour, int paper);
void ps_write_paper_format(int unit, float width_cm, int paper, int orientation);
void ps_start_segment(int unit, const SegmentPlotAttributes& a);
// The set-up block of a window: gsave, translate and scale, line width, marker size, clipping.
void ps_write_window_setup(int unit, const Window& window, int line_width);
void ps_write_record(int unit, const Primitive& p, const float* x, const float* y);
void ps_close_segment(int unit);
void ps_showpage(int unit);

// HPGL (plot_hpgl.cpp).
void g_write_hpgl_header(int unit, float width_cm, float height_cm);
// The pen of a kernel colour index under the colour count (0 or below counts as 16).
int hpgl_pen_number(int colour, int colour_count);
void hpgl_start_segment(int unit, const SegmentPlotAttributes& a);
void hpgl_write_record(int unit, const Primitive& p, const float* x, const float* y);
void hpgl_showpage(int unit);

// SVG (plot_svg.cpp).
// The document's start, as high as `pictures` pages of the plot height.
void svg_write_header(int unit, float width_cm, float height_cm, int pictures);
// The group of the next picture, moved down by the pages before it, and its end.
void svg_start_picture(int unit, int index);
void svg_end_picture(int unit);
void svg_start_segment(const SegmentPlotAttributes& a);
void svg_write_record(int unit, const Primitive& p, const float* x, const float* y);
// The document's end, once after the last picture.
void svg_close(int unit);
// "rgb(r,g,b)" of a kernel colour 1..54, grey for 55, colour 1 for any other index.
std::string svg_color_name(int colour);

}  // namespace quelm::grf
