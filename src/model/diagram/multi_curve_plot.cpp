// The diagrams of several curves: the steps of `plot_curves` with the ranges from the first
// curve, their own sub-areas, decade axes for the loss values, and the documentation block.
#include "model/diagram/multi_curve_plot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/text_helpers.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/diagram/curve_plot_steps.h"
#include "model/diagram/diagram_annotations.h"
#include "model/diagram/diagram_frame.h"
#include "model/diagram/diagram_titles.h"
#include "model/diagram/log_axes.h"

namespace quelm::model {

namespace multi_curve_plot {
namespace {

// Draws families of curves, or two series over decade axes, into a sub-area of the window. Both
// entry points reject unusable point ranges first, then save the caller's view, settle the data
// ranges, choose the viewport and draw the frame before the curves. The axis ends in `plot_state`
// link frame and curves, so they must be stored before a curve is drawn. Range modes from
// `kRangesOverlay` on skip the frame and add curves to a diagram already there. Ranges taken from
// the data are written back into the caller's structure.
constexpr int kWhite = 7;
constexpr int kTextSize = 2;
constexpr int kGivenValueMarker = 3, kGivenValueColour = 1;
constexpr std::size_t kTableEntry = 25;  // characters of a line of the legend table

// Sub-areas of the curve families and loss values (x from, x to, y from, y to): a top row of
// six (10, 15 .. 11), a middle row (25 .. 21) and a bottom row (33 .. 31) of half the width;
// 50 is the loss values' own. Any other code keeps the whole area.
constexpr DiagramLayout kFamilyLayouts[] = {
    {1, {-0.9f, 0.0f, 0.1f, 1.0f}},      {2, {0.05f, 0.95f, 0.1f, 1.0f}},
    {3, {-0.9f, 0.0f, -0.8f, 0.1f}},     {4, {0.05f, 0.95f, -0.8f, 0.1f}},
    {6, {-0.96f, 0.34f, -0.42f, 0.85f}}, {7, {0.3f, 1.6f, -0.42f, 0.85f}},
    {8, {0.5f, 1.4f, 0.1f, 1.0f}},       {10, {-1.06f, -0.31f, 0.46f, 0.92f}},
    {15, {-0.9f, -0.45f, 0.46f, 0.92f}}, {14, {-0.45f, 0.0f, 0.46f, 0.92f}},
    {13, {0.0f, 0.45f, 0.46f, 0.92f}},   {12, {0.45f, 1.0f, 0.46f, 0.92f}},
    {11, {1.0f, 1.5f, 0.46f, 0.92f}},    {25, {-0.9f, -0.45f, 0.0f, 0.46f}},
    {24, {-0.45f, 0.0f, 0.0f, 0.46f}},   {23, {0.0f, 0.45f, 0.0f, 0.46f}},
    {22, {0.45f, 1.0f, 0.0f, 0.46f}},    {21, {1.0f, 1.5f, 0.0f, 0.46f}},
    {33, {0.0f, 0.45f, -0.46f, 0.0f}},   {32, {0.45f, 1.0f, -0.46f, 0.0f}},
    {31, {1.0f, 1.5f, -0.46f, 0.0f}},    {41, {0.8f, 1.5f, 0.46f, 0.92f}},
    {42, {0.28f, 0.98f, 0.46f, 0.92f}},
};
constexpr DiagramLayout kLossLayout = {50, {-0.8f, 1.3f, -1.0f, 1.0f}};

// The caller's window, viewport and frame colour, put back at the end; window and viewport
// -1 .. 1 meanwhile, the frame colour contrasting with the diagram background.
class CurveView {
 public:
  // Window and viewport are read before `set_diagram_view` replaces them, and the colour before
  // `set_frame_colour` changes it. The object therefore has to exist before either entry point
  // touches the view.
  CurveView() {
    grf::g_get_window(window_[0], window_[1], window_[2], window_[3]);
    grf::g_get_viewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    set_diagram_view(-1.0f, 1.0f, -1.0f, 1.0f);
    saved_colour_ = plot_state().plot_colour;
  }
  // Runs on the early returns too. The line width is not saved but set to 0, and the axis ends and
  // frame in `plot_state` stay as the diagram left them.
  ~CurveView() {
    grf::g_lwidth(0);
    grf::g_viewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    grf::g_window(window_[0], window_[1], window_[2], window_[3]);
    plot_state().plot_colour = saved_colour_;
    grf::g_color(saved_colour_);
  }
  CurveView(const CurveView&) = delete;
  CurveView& operator=(const CurveView&) = delete;

 private:
  float window_[4]{}, viewport_[4]{};
  int saved_colour_ = 0;
};

void set_frame_colour() {
  grf::PlotState& p = plot_state();
  p.plot_colour = contrasting_frame_colour(p.plot_bg);
}

// The documentation block under a diagram that cleared the window.
void documentation(std::string_view docu) {
  // The viewport is still that of the curves here; widening it places the block relative to the
  // whole area. This is why the block comes after the last curve.
  grf::g_lwidth(kAxisLine);
  grf::g_viewport(-1.0f, 1.0f, -1.0f, 1.0f);
  draw_fem_docu(0.6f, docu, -0.82f);
}

// Curves lie one after another, `kMultiCurveRows` values apart. A vector holding one and a half
// columns gives a full column 0, half a column 1 and an empty column 2.
std::span<const float> column(std::span<const float> v, int k) {
  const auto start = static_cast<std::size_t>(k) * kMultiCurveRows;
  if (start >= v.size()) return {};
  return v.subspan(start, std::min<std::size_t>(kMultiCurveRows, v.size() - start));
}

int held(std::span<const float> a, std::span<const float> b) {
  return static_cast<int>(std::min(a.size(), b.size()));
}

}  // namespace
}  // namespace multi_curve_plot

void plot_curves_multi(MultiCurvePlot& c) {
  using namespace multi_curve_plot;
  if (grf::view().graphics_on == 0 || c.last.empty()) return;
  const std::span<const float> x1 = column(c.x, 0), y1 = column(c.y, 0);
  const int last1 = std::min({c.last[0], kMultiCurveRows, held(x1, y1)});
  // Points count from 1, and at least two of the first curve must be present, since that curve
  // alone sets the ranges.
  if (c.last[0] <= 1 || c.last[0] <= c.first || last1 <= c.first || c.first < 1) return;

  CurveView view;
  const int colour = curve_colour_of(c.colour);
  // A code of zero or below starts a new diagram, a positive one adds to the window. Sub-areas 1
  // to 4 end at x 0.95 or before, while those with higher codes reach as far as 1.6.
  if (c.layout <= 0) clear_diagram_window(std::abs(c.layout) <= 4 ? 1.2f : 1.6f);
  set_frame_colour();
  set_diagram_view(-1.0f, 1.0f, -1.0f, 1.0f);

  // Each axis is measured only if its range is not given; the other modes keep the caller's values
  // for both.
  if (c.range_mode == kRangesGivenY || c.range_mode == kRangesFromData)
    data_range(x1, c.first, last1, c.xmin, c.xmax);
  if (c.range_mode == kRangesGivenX || c.range_mode == kRangesFromData)
    data_range(y1, c.first, last1, c.ymin, c.ymax);
  // Tested after the measurement: a first curve that is zero throughout ends the call without
  // frame, curves or documentation block.
  if (c.range_mode == kRangesGivenX && std::fabs(c.ymax) < 1e-6f && std::fabs(c.ymin) < 1e-6f)
    return;
  // An end below one percent of the other becomes zero, also for given ranges: 0.005 to 2 turns
  // into 0 to 2, as 0.005 is less than 0.02. For x only the lower end is treated so.
  if (std::fabs(c.ymin) < 0.01f * std::fabs(c.ymax)) {
    c.ymin = 0.0f;
  } else if (std::fabs(c.ymax) < 0.01f * std::fabs(c.ymin)) {
    c.ymax = 0.0f;
  }
  if (std::fabs(c.xmin) < 0.01f * std::fabs(c.xmax)) c.xmin = 0.0f;
  set_layout_viewport(kFamilyLayouts, c.layout);

  float y_top = 0, y_bottom = 0, x_top = 0, x_bottom = 0;
  def_axis_range(c.ymax, c.ymin, y_top, y_bottom);
  def_axis_range(c.xmax, c.xmin, x_top, x_bottom);
  // The caller gets the axis ends shrunk by three percent, 1.94 for an end of 2; the axes of this
  // call use the full ends.
  if (c.range_mode == kRangesAxisBack || c.range_mode == kRangesAxisBack9) {
    c.xmin = 0.97f * x_bottom;
    c.xmax = 0.97f * x_top;
    c.ymin = 0.97f * y_bottom;
    c.ymax = 0.97f * y_top;
  }
  set_curve_plot_state(c.frame_left, c.frame_right, c.frame_bottom, c.frame_top, x_bottom, x_top,
                       y_bottom, y_top);
  grf::g_color(plot_state().plot_colour);
  if (c.range_mode < kRangesOverlay)
    draw_curve_frame({c.x_title, c.plot_title, c.legend, c.legend_column, c.legend_size},
                     c.frame_left, c.frame_right, c.frame_bottom, c.frame_top);
  grf::g_lwidth(kCurveLine);
  // `last` holds one entry per curve, so its size limits the count as well.
  const int curves = std::min(c.curves, static_cast<int>(c.last.size()));
  for (int k = 0; k < curves; ++k) {
    const int last = std::min(c.last[static_cast<std::size_t>(k)], kMultiCurveRows);
    draw_curve_marked(column(c.x, k), column(c.y, k), c.first, last, c.marker, colour,
                      c.point_mode);
  }
  if (c.layout <= 0) documentation(c.docu);
}

void plot_loss_curves(LossValuePlot& c) {
  using namespace multi_curve_plot;
  if (grf::view().graphics_on == 0 || c.last <= 1 || c.last <= c.first || c.first < 1) return;
  const std::span<const float> x2 = c.x2.empty() ? c.x : c.x2;
  const int points = std::min(held(c.x, c.y1), held(x2, c.y2));
  // Unlike `plot_curves_multi`, which shortens the first curve to the points held, this returns
  // when either series is too short.
  if (c.last > points) return;

  CurveView view;
  const int colour = curve_colour_of(c.colour);
  if (c.layout <= 0) {
    set_diagram_view(-1.0f, 1.0f, -1.0f, 1.0f);
    grf::g_polygattr(1, 1, kWhite, kWhite);
  }
  set_frame_colour();
  set_diagram_view(-1.0f, 1.0f, -1.0f, 1.0f);

  if (c.range_mode == kRangesGivenY || c.range_mode == kRangesFromData)
    data_range(x2, c.first, c.last, c.xmin, c.xmax);
  if (c.range_mode == kRangesGivenX || c.range_mode == kRangesFromData)
    data_range(c.y1, c.first, c.last, c.ymin, c.ymax);
  if (c.range_mode == kRangesGivenX && std::fabs(c.ymax) < 1e-6f && std::fabs(c.ymin) < 1e-6f)
    return;
  set_layout_viewport(kFamilyLayouts, c.layout);
  // The family table has no code 50, so this second lookup supplies its area, for -50 as well.
  if (std::abs(c.layout) == kLossLayout.code) set_layout_viewport({&kLossLayout, 1}, c.layout);

  // An overlay leaves `plot_state` alone, so its curves fall on the axes of the diagram drawn
  // before.
  if (c.range_mode < kRangesOverlay) {
    float x_top = 0, x_bottom = 0;
    def_axis_range(c.xmax, c.xmin, x_top, x_bottom);
    set_curve_plot_state(c.frame_left, c.frame_right, c.frame_bottom, c.frame_top, x_bottom,
                         x_top, static_cast<float>(std::lround(c.ymin)),
                         static_cast<float>(std::lround(c.ymax)));
    grf::PlotState& p = plot_state();
    // One grid interval per decade, read by `draw_plot_frame` below.
    p.n_yint = c.y_high_exponent - c.y_low_exponent;
    grf::g_color(p.plot_colour);
    print_xaxis_title(c.x_title, kTextSize);
    print_plot_title(c.plot_title, kTextSize);
    grf::g_lwidth(kAxisLine);
    // The two log axes overwrite the ends stored above with their own exponents, and the curves
    // follow those. The rounded ymin and ymax last only if the exponent range is empty.
    print_yaxis_log(c.y_low_exponent, c.y_high_exponent, kTextSize);
    print_xaxis_log2(c.x_low_exponent, c.x_high_exponent, kTextSize);
    print_curve_legend(c.legend, c.legend_column, 0, c.legend_size);
    draw_plot_frame(c.frame_left, c.frame_right, c.frame_bottom, c.frame_top, 0, 0, p.n_xint,
                    p.n_yint, 1, 0);
    // The legend table right of the frame, each line with its 25 characters.
    const FrameBox b = plot_frame_box();
    // Lines are two character heights apart: ten at 0.03 reach 0.585 of the frame height below its
    // top, eleven at 0.02 only 0.43.
    const float size = c.table.size() > 10 ? 0.02f : 0.03f;
    const float cw = size * b.width(), ch = size * b.height();
    grf::g_textattr(cw, ch, 1, 2);
    for (std::size_t j = 0; j < c.table.size(); ++j)
      grf::g_text(1.2f * b.right - cw, b.top - 1.5f * ch - 2.0f * static_cast<float>(j) * ch,
                  blank_pad(c.table[j], kTableEntry));
  }
  grf::g_lwidth(kCurveLine);
  const auto at_last = static_cast<std::size_t>(c.last - 1);
  // A zero at the last point suppresses the whole series, whatever its other values; the two
  // series are tested separately.
  if (c.y1[at_last] != 0.0f)
    draw_curve_marked(c.x, c.y1, c.first, c.last, c.marker, colour, c.point_mode);
  if (c.y2[at_last] != 0.0f)
    draw_curve_marked(x2, c.y2, c.first, c.last, kGivenValueMarker, kGivenValueColour, 1);
  if (c.layout <= 0) documentation(c.docu);
}

}  // namespace quelm::model
