// The steps that the curve diagrams share (`plot_curves` and its variants for several curves
// and for loss values): the window cleared to white, data ranges, the sub-area of a layout code,
// the record of the diagram, and its frame with axes, titles and legend.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace quelm::model {

// A layout code and its viewport (x from, x to, y from, y to).
struct DiagramLayout {
  int code;
  std::array<float, 4> viewport;
};

// Window and viewport both set to (x0, x1, y0, y1).
void set_diagram_view(float x0, float x1, float y0, float y1);

// Window and viewport -1 .. right by -1 .. 1, filled white without outline, flushed.
void clear_diagram_window(float right);

// Minimum and maximum of the 1-based points first..last.
void data_range(std::span<const float> v, int first, int last, float& low, float& high);

// The viewport of |layout| in the table; a code the table does not hold keeps the viewport.
void set_layout_viewport(std::span<const DiagramLayout> table, int layout);

// Frame corners, interval counts 4 by 4, no grid flags, scales 1 and the axis ends of the current
// diagram in `plot_state`.
void set_curve_plot_state(float left, float right, float bottom, float top, float x_low,
                          float x_high, float y_low, float y_high);

// Titles, linear axes, legend, frame and grid of a curve diagram whose ranges stand in
// `plot_state` (the titles and axes in size code 2).
struct CurveFrameTexts {
  std::string_view x_title, plot_title, legend;
  int legend_column = 0, legend_size = 2;
};
void draw_curve_frame(const CurveFrameTexts& texts, float& left, float& right, float& bottom,
                      float& top);

// The curve colour: 7 draws in 1, then the window background draws in 8.
int curve_colour_of(int colour);

// The frame colour that contrasts with the diagram background: 8 on white, sky blue or light
// grey, else 7.
int contrasting_frame_colour(int background);

}  // namespace quelm::model
