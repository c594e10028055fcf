// The general x/y curve diagram: one curve per call in a framed diagram with axes, grid, titles
// and legend, placed in a sub-area of the graphics window; further calls with the same ranges
// lay more curves over it. The curve routines draw into the current diagram of `plot_state`.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace quelm::model {

// Range modes: where the axis ranges come from, and whether frame, axes and titles are drawn.
inline constexpr int kRangesGivenX = -1;   // x given, y from the values
inline constexpr int kRangesGivenY = -2;   // y given, x from the values
inline constexpr int kRangesFromData = -3;
inline constexpr int kRangesGiven = 0;     // and every mode below 1 not listed here
inline constexpr int kRangesAxisBack = -4;   // given; the rounded x axis times 0.97 handed back
inline constexpr int kRangesAxisBack9 = -9;  // the same
inline constexpr int kRangesOverlay = 1;   // given; only the curve, over the last diagram

struct CurvePlot {
  std::span<const float> x, y;
  int first = 1, last = 0;  // 1-based points drawn
  int colour = 1;           // 7 draws in 1; the window background draws in 8
  std::string_view x_title, plot_title, legend;  // the plot title names the y quantity
  float frame_left = -0.8f, frame_right = 0.9f, frame_bottom = -0.75f, frame_top = 0.8f;
  int marker = 0;      // marker symbol at every point; 0 or less: none
  int point_mode = 0;  // 0 a polyline, else markers only
  int legend_size = 2;    // size code of the legend
  int legend_column = 0;  // legend shift in character widths
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;  // in/out by the range mode
  int range_mode = kRangesGiven;
  int layout = 0;  // sub-area of the window; 0 or below also clears the window first
};

// Draws the curve (nothing while graphics are off or unless last > 1 and last > first). The
// data ranges that the range mode takes from the values are written back; the y axis is
// rounded from them (a minimum below 1 % of the maximum snaps to 0, or the reverse), the
// caller's y range keeps the data extremes; an x minimum below 1 % of the maximum comes back as
// 0. In mode -1 a curve of zeros draws nothing. The caller's window and viewport and the frame
// colour are restored at the end.
void plot_curves(CurvePlot& plot);

// The viewport of the layout code as `plot_curves` places the diagram (fitted to the window);
// false for a code that takes the whole area.
bool curve_layout_viewport(int layout, std::array<float, 4>& viewport);

// Points first..last (1-based, at most 15000 and at most the values given) scaled from the
// axis ranges of `plot_state` into its frame, in the colour: a polyline of thick segments
// (point mode 0) or pen moves only, with the marker at every point when marker > 0.
void draw_curve_marked(std::span<const float> x, std::span<const float> y, int first, int last,
                       int marker, int colour, int point_mode);

// Points 1..n (at most 40000 and at most the values given) into the current diagram as a
// polyline, or with the staircase switch as horizontal-then-vertical steps; the curve number
// 1 or a negative one is written beside the last point, 2 beside the first, in "( I1 )".
void draw_plot(std::span<const float> x, std::span<const float> y, int n, int colour,
               int staircase, int number);

// A horizontal line across the frame at a y value with the value in G10.3 right of the frame,
// in the current colour; nothing for a value outside the y axis.
void draw_limit_line(float value);

}  // namespace quelm::model
