/*
 * Draws one curve with markers and a limit line into a segment that is deleted and rebuilt on each
 * call. Control runs in two passes over the same picture area: the frame, axes and titles go into
 * a full -1..1 window, then the curve and the limit go into a window narrowed to the frame. The
 * view is shared state, so the scratch flag, overview flag, window and viewport are read before
 * they are changed and put back at the end.
 */
#include "ui/conv_plot.h"

#include <algorithm>

#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/scratch_segment.h"
#include "grf/view_state.h"
#include "model/diagram/curve_plot.h"
#include "model/diagram/diagram_frame.h"
#include "model/diagram/diagram_titles.h"
#include "model/diagram/linear_axes.h"

namespace quelm::ui {

namespace conv_plot {
namespace {

constexpr int kMarker = 3;
constexpr int kTitleSize = 2;
constexpr float kLeft = -0.45f, kRight = 0.8f, kBottom = -0.5f, kTop = 0.75f;
constexpr int kYDivisions = 6;
// The colours of the x/y diagrams' axes and lines, while the colour settings give them none.
constexpr int kAxesColourStart = 8, kLineColourStart = 1;

// Zero and negative colours count as not set and give way to the start colour.
int colour_or(int colour, int start) { return colour > 0 ? colour : start; }

// A viewport corner of the upper right part of the picture: (v + 2) / 3.
float upper_right(float v) { return (v + 2.0f) / 3.0f; }

}  // namespace
}  // namespace conv_plot

void draw_conv_plot(std::span<const float> y, std::span<const float> x, int n, float limit,
                    std::string_view x_title, std::string_view y_unit, std::string_view title,
                    const std::array<float, 4>& ranges, const std::array<int, 2>& axis_opts,
                    int layout) {
  using namespace conv_plot;
  grf::ViewState& view = grf::view();
  if (view.graphics_on == 0) return;
  // Must be read before the next call closes the scratch segment; the end of the function reopens
  // it only if it was open here.
  const int scratch_was_open = grf::get_scratch_flag();
  grf::scratch_segment(0);
  if (grf::g_segment_exists(kConvPlotSegment)) grf::g_delete_segment(kConvPlotSegment);
  grf::g_close_segment();
  grf::g_create_segment(kConvPlotSegment);
  grf::g_segment_to_top(kConvPlotSegment);
  const int overview = view.draw_param.overview_flag;
  view.draw_param.overview_flag = 0;
  if (layout == 0) grf::g_clear_screen();

  float window[4], viewport[4];
  grf::g_get_window(window[0], window[1], window[2], window[3]);
  grf::g_get_viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  grf::g_window(-1.0f, 1.0f, -1.0f, 1.0f);
  if (layout == 0) {
    grf::g_viewport(-1.0f, 1.0f, -1.0f, 1.0f);
  } else {
    // This is the area that upper_right() maps to: -1 gives about 0.33 and 1 gives 1, so frame and
    // curve stay aligned.
    grf::g_viewport(0.33f, 1.0f, 0.33f, 1.0f);
  }
  int axes_colour = colour_or(grf::colour_var(grf::kColourDiagrams), kAxesColourStart);
  model::set_plot_colours(grf::fill_colour(view.background_colour), axes_colour);

  const auto [xmin, xmax, ymin, ymax] = ranges;
  const float range = xmax - xmin;
  // The cast truncates: a range of 7.9 gives 7 divisions, while 0.4 or a reversed range gives 1,
  // so the count never reaches zero.
  const int divisions = range >= 1.0f ? static_cast<int>(range) : 1;
  float left = kLeft, right = kRight, bottom = kBottom, top = kTop;
  model::draw_plot_frame(left, right, bottom, top, 0, 0, divisions, kYDivisions, 0, 1);
  model::print_xaxis(xmin, xmax, 1.0f, axis_opts[0]);
  model::print_yaxis(ymin, ymax, 1.0f, axis_opts[1]);
  model::print_xaxis_title(x_title, kTitleSize);
  model::print_yaxis_unit(y_unit, kTitleSize);
  model::print_plot_title(title, kTitleSize);

  grf::g_window(kLeft, kRight, kBottom, kTop);
  if (layout == 0) {
    grf::g_viewport(kLeft, kRight, kBottom, kTop);
  } else {
    // The frame's corners shrink with the picture: left -0.45 becomes about 0.52 and right 0.8
    // becomes about 0.93.
    grf::g_viewport(upper_right(kLeft), upper_right(kRight), upper_right(kBottom),
                    upper_right(kTop));
  }
  const int line_colour = colour_or(grf::colour_var(grf::kColourConvergence), kLineColourStart);
  model::draw_curve_marked(x, y, 1, n, kMarker, line_colour, 0);
  model::draw_limit_line(limit);

  grf::g_lwidth(0);
  grf::g_close_segment();
  // The caller's view comes back only after the segment is closed, and before the scratch segment
  // is reopened.
  grf::g_viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  grf::g_window(window[0], window[1], window[2], window[3]);
  if (scratch_was_open != 0) grf::scratch_segment(1);
  view.draw_param.overview_flag = overview;
}

}  // namespace quelm::ui
