// The general x/y curve diagram: one curve per call in a framed diagram placed in a sub-area of
// the graphics window; further calls with the same ranges lay more curves over it.
#pragma once

#include <span>
#include <string_view>

namespace quelm::model {

// Range modes: where the axis ranges come from, and whether the frame is drawn.
inline constexpr int kRangesGivenX = -1;   // x given, y from the values
inline constexpr int kRangesGivenY = -2;   // y given, x from the values
inline constexpr int kRangesFromData = -3;
inline constexpr int kRangesGiven = 0;
inline constexpr int kRangesOverlay = 1;   // given; only the curve, over the last diagram

struct CurvePlot {
  std::span<const float> x, y;
  int first = 1, last = 0;  // 1-based points drawn
  int colour = 1;
  std::string_view x_title, plot_title, legend;
  float frame_left = -0.8f, frame_right = 0.9f, frame_bottom = -0.75f, frame_top = 0.8f;
  int marker = 0;      // marker symbol at every point; 0 or less: none
  int point_mode = 0;  // 0 a polyline, else markers only
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;  // in/out by the range mode
  int range_mode = kRangesGiven;
  int layout = 0;  // sub-area of the window; 0 or below also clears the window
};

// Draws the curve (nothing while graphics are off or with fewer than two points); the data
// ranges that the range mode takes from the values are written back.
void plot_curves(CurvePlot& plot);

}  // namespace quelm::model
