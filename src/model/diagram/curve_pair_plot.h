// The two-curve diagram: two curves over one x array in one framed diagram, placed in a panel
// of the graphics window.
#pragma once

#include <span>
#include <string_view>

namespace quelm::model {

// Range modes of the two-curve diagram; any other value up to 0 takes the given ranges, a
// positive one also draws only the curves, into the axes of a previous call.
inline constexpr int kPairYFromBoth = -1;
inline constexpr int kPairXFromData = -2;
inline constexpr int kPairXAndYFromFirst = -3;
inline constexpr int kPairAxesBack = -4;   // given; the rounded ranges times 0.97 written back
inline constexpr int kPairAxesBack9 = -9;  // the same

struct CurvePair {
  std::span<const float> y1, y2, x;
  int first = 1, last = 0;  // 1-based points drawn
  int colour1 = 1, colour2 = 2;
  std::string_view x_title, title, legend, docu;
  float frame_left = -0.8f, frame_right = 0.9f, frame_bottom = -0.75f, frame_top = 0.8f;
  int marker = 0;       // marker symbol of `draw_curve_marked`
  int point_mode = 0;    // its point mode (0 a polyline)
  int legend_column = 0, legend_size = 2;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;  // in/out by the range mode
  int range_mode = 0;
  int panel = 0;  // the panel; 0 or negative also starts a new page
};

// `plot_curve_pair`: nothing while graphics are off or unless last > 1 and last > first, nor
// when mode -1 finds both curves below 1e-6. A y minimum below 1 % of the maximum becomes 0
// (or the reverse), an x minimum below 1 % of the maximum too; the ranges come back so. A new
// page is cleared first and gets the documentation block. Window, viewport and the plot's curve
// colour are put back.
void plot_curve_pair(CurvePair& c);

}  // namespace quelm::model
