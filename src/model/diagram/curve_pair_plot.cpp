/*
 * Draws two curves over one x array into a single framed diagram in a panel of the window.
 * `plot_curve_pair` cuts the point range to the arrays, takes or measures the ranges by the mode,
 * rounds them to axes and puts these into the shared plot state. `draw_curve_marked` scales its
 * points from that state, so the state must be set before either curve is drawn. Window, viewport
 * and plot colour are kept at the start and put back at the end, also when the curves turn out to
 * be zero.
 */
#include "model/diagram/curve_pair_plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "grf/grf_primitives.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "model/diagram/curve_plot.h"
#include "model/diagram/curve_plot_steps.h"
#include "model/diagram/diagram_annotations.h"
#include "model/diagram/diagram_frame.h"

namespace quelm::model {

namespace curve_pair_plot {
namespace {

// The panels by the absolute value of the panel code, then the cells of the page of small
// diagrams; any other code is the whole area.
constexpr std::array<DiagramLayout, 8> kPanels = {{
    {1, {-0.9f, 0.0f, 0.1f, 1.0f}},     {2, {0.1f, 1.0f, 0.1f, 1.0f}},
    {3, {-0.9f, 0.0f, -0.8f, 0.1f}},    {4, {0.1f, 1.0f, -0.8f, 0.1f}},
    {6, {-0.96f, 0.34f, -0.42f, 0.85f}}, {7, {0.3f, 1.6f, -0.42f, 0.85f}},
    {8, {0.5f, 1.4f, 0.1f, 1.0f}},      {10, {-1.06f, -0.31f, 0.46f, 0.92f}},
}};
constexpr float kNarrowPage = 1.2f;  // the cleared width for panels up to 4
constexpr float kWidePage = 1.6f;
constexpr float kZeroCurves = 1e-6f;
constexpr float kSnapShare = 0.01f;
constexpr float kAxesBackShare = 0.97f;
constexpr float kDocuSize = 0.6f;
constexpr float kDocuY = -0.82f;

// `kPanels` is searched first, so a code found in both tables takes its panel there. With no match
// in either, v keeps the whole area it starts with.
void set_panel_viewport(int panel) {
  std::array<float, 4> v{-1.0f, 1.0f, -1.0f, 1.0f};
  if (!find_layout(kPanels, panel, v)) find_layout(kDiagramCells, panel, v);
  grf::g_viewport(v[0], v[1], v[2], v[3]);
}

}  // namespace
}  // namespace curve_pair_plot

void plot_curve_pair(CurvePair& c) {
  namespace cp = curve_pair_plot;
  // These returns come before the view and colour are kept, so there is nothing to put back.
  if (grf::view().graphics_on == 0 || c.last <= 1 || c.last <= c.first) return;
  const int given = static_cast<int>(std::min({c.x.size(), c.y1.size(), c.y2.size()}));
  const int first = std::max(c.first, 1);
  // Points are 1-based and `last` is included: with last = 50 and 30 values in the shortest array,
  // points up to 30 are drawn.
  const int last = std::min(c.last, given);
  if (last <= first) return;

  float window[4], viewport[4];
  grf::g_get_window(window[0], window[1], window[2], window[3]);
  grf::g_get_viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  set_diagram_view(-1.0f, 1.0f, -1.0f, 1.0f);
  const int colour1 = curve_colour_of(c.colour1);
  grf::PlotState& p = plot_state();
  const int saved_plot_colour = p.plot_colour;
  const bool new_page = c.panel <= 0;
  if (new_page) clear_diagram_window(std::abs(c.panel) <= 4 ? cp::kNarrowPage : cp::kWidePage);
  p.plot_colour = contrasting_frame_colour(p.plot_bg);
  set_diagram_view(-1.0f, 1.0f, -1.0f, 1.0f);

  // Becomes false only in mode -1. A new page is already cleared by then and stays without frame
  // and documentation block.
  bool drawn = true;
  if (c.range_mode == kPairYFromBoth) {
    float lo1 = 0, hi1 = 0, lo2 = 0, hi2 = 0;
    data_range(c.y1, first, last, lo1, hi1);
    data_range(c.y2, first, last, lo2, hi2);
    // The y range spans both curves: -2 .. 5 and 1 .. 8 give -2 .. 8. The x range stays as the
    // caller gave it.
    c.ymin = std::min(lo1, lo2);
    c.ymax = std::max(hi1, hi2);
    drawn = std::fabs(c.ymax) >= cp::kZeroCurves || std::fabs(c.ymin) >= cp::kZeroCurves;
  } else if (c.range_mode == kPairXFromData) {
    data_range(c.x, first, last, c.xmin, c.xmax);
  } else if (c.range_mode == kPairXAndYFromFirst) {
    data_range(c.x, first, last, c.xmin, c.xmax);
    // Only y1 sets the y range here; values of y2 outside it are mapped beyond the frame, since
    // the mapping does not clip.
    data_range(c.y1, first, last, c.ymin, c.ymax);
  }
  if (drawn) {
    // With ymax = 10 a ymin of 0.05 is below 0.1 and becomes 0. The change is made in c, so the
    // caller sees it.
    if (std::fabs(c.ymin) < cp::kSnapShare * std::fabs(c.ymax)) {
      c.ymin = 0.0f;
    } else if (std::fabs(c.ymax) < cp::kSnapShare * std::fabs(c.ymin)) {
      c.ymax = 0.0f;
    }
    if (std::fabs(c.xmin) < cp::kSnapShare * std::fabs(c.xmax)) c.xmin = 0.0f;
    cp::set_panel_viewport(c.panel);
    float y_top = 0, y_bottom = 0, x_top = 0, x_bottom = 0;
    // The maximum goes in before the minimum and the top comes out before the bottom, while
    // `set_curve_plot_state` takes low before high. All are floats, so a swap would still compile.
    def_axis_range(c.ymax, c.ymin, y_top, y_bottom);
    def_axis_range(c.xmax, c.xmin, x_top, x_bottom);
    set_curve_plot_state(c.frame_left, c.frame_right, c.frame_bottom, c.frame_top, x_bottom, x_top,
                         y_bottom, y_top);
    grf::g_color(p.plot_colour);
    // A positive mode skips the frame, yet the axes above were still worked out from c. The curves
    // fit the earlier frame only if the same ranges are passed again.
    if (c.range_mode <= 0) {
      if (c.range_mode == kPairAxesBack || c.range_mode == kPairAxesBack9) {
        c.xmin = cp::kAxesBackShare * x_bottom;
        c.xmax = cp::kAxesBackShare * x_top;
        c.ymin = cp::kAxesBackShare * y_bottom;
        c.ymax = cp::kAxesBackShare * y_top;
      }
      draw_curve_frame({c.x_title, c.title, c.legend, c.legend_column, c.legend_size}, c.frame_left,
                       c.frame_right, c.frame_bottom, c.frame_top);
    }
    grf::g_lwidth(kCurveLine);
    draw_curve_marked(c.x, c.y1, first, last, c.marker, colour1, c.point_mode);
    draw_curve_marked(c.x, c.y2, first, last, c.marker, c.colour2, c.point_mode);
    // The documentation block is placed in the full viewport, not in the panel, so the viewport is
    // widened first.
    if (new_page) {
      grf::g_lwidth(kAxisLine);
      grf::g_viewport(-1.0f, 1.0f, -1.0f, 1.0f);
      draw_fem_docu(cp::kDocuSize, c.docu, cp::kDocuY);
    }
  }
  grf::g_lwidth(0);
  grf::g_viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  grf::g_window(window[0], window[1], window[2], window[3]);
  p.plot_colour = saved_plot_colour;
  grf::g_color(saved_plot_colour);
}

}  // namespace quelm::model
