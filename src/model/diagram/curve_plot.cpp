// The curve diagram: ranges by the range mode, the layout viewport, frame, axes, titles and
// legend through the diagram routines, then the curve.
#include "model/diagram/curve_plot.h"
#include "model/diagram/curve_plot_steps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/diagram/diagram_frame.h"
#include "model/diagram/diagram_titles.h"
#include "model/diagram/linear_axes.h"

namespace quelm::model {

namespace {

// Highest point number `draw_curve_marked` reaches; a range that starts beyond it draws nothing.
constexpr int kMaxCurvePoints = 15000;
constexpr int kMaxPlotPoints = 40000;

// Sub-areas of the window (viewport x from, x to, y from, y to): 10 and 15 .. 11 a top row of
// six, 25 .. 21 a middle row of five, 33 .. 31 a bottom row of three, and 101 .. 123 a
// three-by-three grid (row 0 top to 2 bottom, column 1 left to 3 right). Any other code: the
// whole area.
constexpr DiagramLayout kLayouts[] = {
    {1, {-0.9f, 0.0f, 0.1f, 1.0f}},     {2, {0.05f, 0.95f, 0.1f, 1.0f}},
    {3, {-0.9f, 0.0f, -0.8f, 0.1f}},    {4, {0.05f, 0.95f, -0.8f, 0.1f}},
    {6, {-0.96f, 0.34f, -0.42f, 0.85f}}, {7, {0.35f, 1.6f, -0.42f, 0.85f}},
    {8, {0.5f, 1.4f, 0.1f, 1.0f}},      {9, {0.5f, 1.4f, 0.2f, 1.0f}},
    {10, {-1.06f, -0.31f, 0.46f, 0.92f}}, {15, {-0.3f, 0.15f, 0.46f, 0.92f}},
    {14, {0.15f, 0.6f, 0.46f, 0.92f}},  {13, {0.6f, 1.1f, 0.46f, 0.92f}},
    {101, {0.6f, 1.1f, 0.46f, 0.92f}},  {12, {1.1f, 1.6f, 0.46f, 0.92f}},
    {102, {1.1f, 1.6f, 0.46f, 0.92f}},  {11, {1.6f, 2.1f, 0.46f, 0.92f}},
    {103, {1.6f, 2.1f, 0.46f, 0.92f}},  {25, {-0.3f, 0.15f, 0.0f, 0.46f}},
    {24, {0.15f, 0.6f, 0.0f, 0.46f}},   {23, {0.6f, 1.1f, 0.0f, 0.46f}},
    {111, {0.6f, 1.1f, 0.0f, 0.46f}},   {22, {1.1f, 1.6f, 0.0f, 0.46f}},
    {112, {1.1f, 1.6f, 0.0f, 0.46f}},   {21, {1.6f, 2.1f, 0.0f, 0.46f}},
    {113, {1.6f, 2.1f, 0.0f, 0.46f}},   {33, {0.6f, 1.1f, -0.46f, 0.0f}},
    {121, {0.6f, 1.1f, -0.46f, 0.0f}},  {32, {1.1f, 1.6f, -0.46f, 0.0f}},
    {122, {1.1f, 1.6f, -0.46f, 0.0f}},  {31, {1.6f, 2.1f, -0.46f, 0.0f}},
    {123, {1.6f, 2.1f, -0.46f, 0.0f}},  {41, {1.4f, 2.1f, 0.45f, 0.97f}},
    {42, {0.88f, 1.58f, 0.45f, 0.97f}}, {51, {1.1f, 2.1f, 0.0f, 0.97f}},
};

// Window units per axis unit; 0 for an axis without extent.
float axis_scale(float length, float low, float high) {
  // Without this test equal limits would divide by zero. A scale of 0 puts every point on the left
  // or bottom edge of the frame; limits in reverse order end the same way.
  return high - low < 1e-10f ? 0.0f : length / (high - low);
}

// Maps data values into the frame of the current diagram.
struct FrameMap {
  FrameBox box;
  float x_low, y_low, sx, sy;
  // Linear and without clipping. With the frame from -0.8 to 0.9 and an axis 0 .. 10, sx is 0.17
  // and the value 5 lands at -0.8 + 0.85 = 0.05.
  float x(float v) const { return box.left + (v - x_low) * sx; }
  float y(float v) const { return box.bottom + (v - y_low) * sy; }
};
// The map copies the plot state as it is now, so it must be built after the axes are set and does
// not follow later changes.
FrameMap frame_map() {
  const grf::PlotState& p = plot_state();
  const FrameBox b = plot_frame_box();
  return {b, p.x_low, p.y_low, axis_scale(b.width(), p.x_low, p.x_high),
          axis_scale(b.height(), p.y_low, p.y_high)};
}

int points_given(std::span<const float> x, std::span<const float> y) {
  return static_cast<int>(std::min(x.size(), y.size()));
}

}  // namespace

// Works in a fixed order: keep the view, clear the page if asked, settle the ranges, choose the
// viewport, set the plot state, then draw frame and curve. Frame and curve both depend on the
// state set just before them.
void plot_curves(CurvePlot& c) {
  const grf::ViewState& view = grf::view();
  if (view.graphics_on == 0 || c.last <= 1 || c.last <= c.first) return;
  // Points beyond the values given are not there to draw.
  const int first = std::max(c.first, 1);
  // The ranges below are measured over first .. last in full, while `draw_curve_marked` also stops
  // at its own point limit.
  const int last = std::min(c.last, points_given(c.x, c.y));
  if (last <= first) return;

  float window[4], viewport[4];
  grf::g_get_window(window[0], window[1], window[2], window[3]);
  grf::g_get_viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  set_diagram_view(-1.0f, 1.0f, -1.0f, 1.0f);

  const int colour = curve_colour_of(c.colour);
  grf::PlotState& p = plot_state();
  const int saved_plot_colour = p.plot_colour;
  // A layout of 0 or below starts a new page, and its absolute value picks the cleared width: -3
  // clears 1.2, -6 clears 1.5.
  if (c.layout <= 0) clear_diagram_window(std::abs(c.layout) <= 4 ? 1.2f : 1.5f);
  // Frame, axes and titles contrast with the diagram background.
  p.plot_colour = contrasting_frame_colour(p.plot_bg);
  set_diagram_view(-1.0f, 1.0f, -1.0f, 1.0f);

  // The mode names the range that is given, so the other one is measured: x when y is given, y
  // when x is given, and both for `kRangesFromData`.
  if (c.range_mode == kRangesGivenY || c.range_mode == kRangesFromData)
    data_range(c.x, first, last, c.xmin, c.xmax);
  if (c.range_mode == kRangesGivenX || c.range_mode == kRangesFromData)
    data_range(c.y, first, last, c.ymin, c.ymax);
  // Only measured y values with given x limits are tested. For such a zero curve the drawing is
  // skipped, but the view and colour are still put back below.
  const bool all_zero = c.range_mode == kRangesGivenX && std::fabs(c.ymax) < 1e-12f &&
                        std::fabs(c.ymin) < 1e-12f;
  if (!all_zero) {
    // A minimum of less than 1 % of the maximum (or the reverse) rounds the axis to 0; the
    // caller's y range keeps the data.
    float ylow = c.ymin, yhigh = c.ymax;
    // With ymin = 0.5 and ymax = 100 the axis starts from 0 while c.ymin stays 0.5.
    if (std::fabs(ylow) < 0.01f * std::fabs(yhigh)) {
      ylow = 0.0f;
    } else if (std::fabs(yhigh) < 0.01f * std::fabs(ylow)) {
      yhigh = 0.0f;
    }
    // Unlike the y limits, the x minimum is changed in c itself, so the caller gets the 0 back.
    if (std::fabs(c.xmin) < 0.01f * std::fabs(c.xmax)) c.xmin = 0.0f;
    set_layout_viewport(kLayouts, c.layout);

    float y_top = 0, y_bottom = 0, x_top = 0, x_bottom = 0;
    def_axis_range(yhigh, ylow, y_top, y_bottom);
    def_axis_range(c.xmax, c.xmin, x_top, x_bottom);
    // Only the x range is written back, pulled 3 % towards zero: an axis of -10 .. 10 returns -9.7
    // .. 9.7.
    if (c.range_mode == kRangesAxisBack || c.range_mode == kRangesAxisBack9) {
      c.xmin = 0.97f * x_bottom;
      c.xmax = 0.97f * x_top;
    }
    set_curve_plot_state(c.frame_left, c.frame_right, c.frame_bottom, c.frame_top, x_bottom,
                         x_top, y_bottom, y_top);
    grf::g_color(p.plot_colour);
    // From `kRangesOverlay` upwards only the curve is drawn. It lines up with an existing frame
    // only when the ranges lead to the same axes as before.
    if (c.range_mode < kRangesOverlay)
      draw_curve_frame({c.x_title, c.plot_title, c.legend, c.legend_column, c.legend_size},
                       c.frame_left, c.frame_right, c.frame_bottom, c.frame_top);
    grf::g_lwidth(kCurveLine);
    draw_curve_marked(c.x, c.y, first, last, c.marker, colour, c.point_mode);
  }
  // Reached with or without a drawing, so the caller's view and colour come back in both cases.
  grf::g_lwidth(0);
  grf::g_viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  grf::g_window(window[0], window[1], window[2], window[3]);
  p.plot_colour = saved_plot_colour;
  grf::g_color(saved_plot_colour);
}

// Gives callers outside access to the layout table, which is private here; the result tells
// whether the code was found.
bool curve_layout_viewport(int layout, std::array<float, 4>& viewport) {
  return find_layout(kLayouts, layout, viewport);
}

// Takes 1-based points, both ends included, and scales them by the axes now in the plot state. It
// leaves the line width at `kCurveLine`.
void draw_curve_marked(std::span<const float> x, std::span<const float> y, int first, int last,
                       int marker, int colour, int point_mode) {
  first = std::max(first, 1);
  last = std::min({last, kMaxCurvePoints, points_given(x, y)});
  if (last < first) return;
  const FrameMap m = frame_map();
  float px = 0, py = 0;
  // px and py outlive each call, so after the loop they still hold the last point for the closing
  // move and marker.
  auto go_to = [&](int k) {
    const auto i = static_cast<std::size_t>(k - 1);
    px = m.x(x[i]);
    py = m.y(y[i]);
  };
  grf::g_color(colour);
  grf::g_lwidth(0);
  // The first point is handled before the loop because it has no line leading to it. When first
  // equals last the loop does not run and only the marker can show.
  go_to(first);
  if (marker > 0) {
    grf::g_marker_symbol(marker);
    grf::g_marker(px, py);
  }
  grf::g_move(px, py);
  for (int k = first + 1; k <= last; ++k) {
    go_to(k);
    // Mode 0 joins the points. The width changes for each segment so that markers are drawn with
    // width 0, and the move afterwards starts the next segment at the data point wherever the
    // marker call left the position.
    if (point_mode == 0) {
      grf::g_lwidth(kCurveLine);
      grf::g_draw(px, py);
      grf::g_lwidth(0);
      if (marker > 0) grf::g_marker(px, py);
      grf::g_move(px, py);
    } else {
      grf::g_move(px, py);
      if (marker > 0) grf::g_marker(px, py);
    }
  }
  grf::g_move(px, py);
  grf::g_lwidth(0);
  if (marker > 0) grf::g_marker(px, py);
  grf::g_lwidth(kCurveLine);
  grf::g_flush();
}

// Adds a curve to the current diagram without touching ranges or axes. The line width is not set
// here, so the one in force applies.
void draw_plot(std::span<const float> x, std::span<const float> y, int n, int colour,
               int staircase, int number) {
  const FrameMap m = frame_map();
  grf::g_textattr(0.06f * m.box.width(), 0.06f * m.box.height(), 2, 2);
  grf::g_color(colour);
  n = std::min({n, kMaxPlotPoints, points_given(x, y)});
  if (n < 1) {
    grf::g_flush();
    return;
  }
  auto px = [&](int k) { return m.x(x[static_cast<std::size_t>(k - 1)]); };
  auto py = [&](int k) { return m.y(y[static_cast<std::size_t>(k - 1)]); };
  grf::g_move(px(1), py(1));
  for (int k = 2; k <= n; ++k) {
    // A step goes across at the old height and then up or down: from (1, 2) to (3, 5) it passes
    // through (3, 2).
    if (staircase != 0) grf::g_draw(px(k), py(k - 1));
    grf::g_draw(px(k), py(k));
  }
  // The curve number beside its last point (number 1 or negative) or its first (number 2).
  constexpr float kOffset = 0.06f;
  // The format is one column wide, so only the digits 0 to 9 fit. The sign is dropped: -3 is
  // labelled 3 and placed at the last point.
  const std::string label = io::fmt_string("( I1 )", std::abs(number));
  // Numbers 0 and 3 or more match neither branch and leave the curve without a label.
  if (number == 1 || number < 0) {
    grf::g_text(px(n) - kOffset, py(n) - kOffset, label);
  } else if (number == 2) {
    grf::g_text(px(1) + kOffset, py(1) - kOffset, label);
  }
  grf::g_flush();
}

void draw_limit_line(float value) {
  const grf::PlotState& p = plot_state();
  const FrameMap m = frame_map();
  grf::g_textattr(0.05f * m.box.width(), 0.05f * m.box.height(), 2, 3);
  // A limit exactly on an axis end is still drawn, along the frame edge; on an axis 0 .. 10 the
  // value 10 gives a line and 10.1 none. The text attributes are already changed by then.
  if (value > p.y_high || value < p.y_low) return;
  const float y = m.y(value);
  grf::g_move(m.box.left, y);
  grf::g_draw(m.box.right, y);
  // The value is written just outside the frame, 2.5 % of its width to the right, level with the
  // line.
  grf::g_text(m.box.right + 0.025f * m.box.width(), y, io::fmt_string("(G10.3)", value));
  grf::g_flush();
}

}  // namespace quelm::model
