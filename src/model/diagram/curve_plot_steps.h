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

// The cells of the page of small diagrams (codes 11-15, 21-25, 31-33, 41, 42) and the page
// beside the model (50), shared by the spectra and the two-curve diagram.
inline constexpr std::array<DiagramLayout, 16> kDiagramCells = {{
    {11, {1.6f, 2.1f, 0.46f, 0.92f}},  {41, {1.6f, 2.1f, 0.46f, 0.92f}},
    {12, {1.1f, 1.6f, 0.46f, 0.92f}},  {42, {1.1f, 1.6f, 0.46f, 0.92f}},
    {13, {0.6f, 1.05f, 0.46f, 0.92f}}, {14, {0.1f, 0.6f, 0.46f, 0.92f}},
    {15, {-0.3f, 0.15f, 0.46f, 0.92f}}, {21, {1.6f, 2.1f, 0.0f, 0.46f}},
    {22, {1.1f, 1.6f, 0.0f, 0.46f}},   {23, {0.6f, 1.05f, 0.0f, 0.46f}},
    {24, {0.15f, 0.6f, 0.0f, 0.46f}},  {25, {-0.3f, 0.15f, 0.0f, 0.46f}},
    {31, {1.6f, 2.1f, -0.46f, 0.0f}},  {32, {1.1f, 1.6f, -0.46f, 0.0f}},
    {33, {0.6f, 1.1f, -0.46f, 0.0f}},  {50, {-0.2f, 1.9f, -1.0f, 1.0f}},
}};

// The viewport of |layout| in the table into `v`, fitted to the window
// (`fit_layout_to_window`); false (and `v` unchanged) for a code the table does not hold.
bool find_layout(std::span<const DiagramLayout> table, int layout, std::array<float, 4>& v);

// The layouts place diagrams right of the model area up to x = 2.1. A window whose right edge
// (2 A - 1 for its aspect A, 1.667 for 4:3) lies short of that gets the strip from 1 to 2.1
// squeezed onto 1 .. its edge, so that every cell lies inside the window and its plot files;
// x up to 1 stays.
void fit_layout_to_window(std::array<float, 4>& v);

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
