// The frame of an x/y diagram and its record: the rounding of a data range to axis limits, the
// text sizes of the diagram texts, the diagram colours, and the frame with its grid. The record
// (`plot_state`) holds the frame, the axis ranges and the colours of the current diagram; the
// axis, title, legend and curve routines read it, so a caller draws a frame once and adds axes,
// titles and curves by separate calls. Coordinates are window coordinates of the kernel.
#pragma once

#include "grf/plot_settings.h"

namespace quelm::model {

// Line width codes of the diagrams: the thick pen of curves and the pen of the axes.
inline constexpr int kCurveLine = 17600;
inline constexpr int kAxisLine = 16600;

// The record of the current diagram (state().grf.plot).
grf::PlotState& plot_state();

// Rounds the data range [data_min, data_max] outward to axis limits of 0.08, 0.1, 0.2, 0.4, 0.5,
// 0.8 or 1 times a power of ten (single precision). Non-negative data start at 0; data of both
// signs give an axis symmetric about 0, led by the larger side.
void def_axis_range(float data_max, float data_min, float& top, float& bottom);

// The size factor s of a text size code (-2, -1, 1 .. 4; any other code 0.084): a diagram text
// is W s wide and H s high per character, W and H the frame's width and height.
void plot_text_size(int code, float& width, float& height);
// 1.4 times a size factor.
float enlarge_text_size(float factor);

// The frame in window coordinates.
struct FrameBox {
  float left, right, bottom, top;
  float width() const { return right - left; }
  float height() const { return top - bottom; }
};
FrameBox plot_frame_box();
// Character width and height of a size code in the current frame.
struct TextCell {
  float width, height;
};
TextCell frame_text_cell(int code);

// Sets the diagram background; on a white background (7) the curve colour becomes black (8),
// written back. The frame colour becomes the (new) curve colour.
void set_plot_colours(int background, int& curve_colour);

// Stores and draws the frame (outline in the frame colour) and, with the grid switch, the inner
// grid lines at the interval counts (none along an axis whose grid flag is set); with the fill
// switch the whole window is first filled in the diagram background. Swapped corners are put
// in order in the caller's variables. Ends with line width 17600 set.
void draw_plot_frame(float& left, float& right, float& bottom, float& top, int grid_off_x,
                     int grid_off_y, int n_xint, int n_yint, int grid, int fill);

}  // namespace quelm::model
