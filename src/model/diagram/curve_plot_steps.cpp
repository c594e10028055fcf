/*
 * Prepares a curve diagram and draws everything around its curves in separate steps that share the
 * record returned by `plot_state()`. `set_curve_plot_state` fills that record with frame and axis
 * ranges; `draw_curve_frame` reads the ranges back, so it must run second. The placing steps look
 * a layout code up in a table, squeeze the cell to the current window and hand it to the kernel as
 * viewport. The colour helpers only choose a code and leave setting it to the caller.
 */
#include "model/diagram/curve_plot_steps.h"

#include <algorithm>
#include <cmath>

#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "model/diagram/diagram_frame.h"
#include "model/diagram/diagram_titles.h"
#include "model/diagram/linear_axes.h"

namespace quelm::model {

namespace curve_plot_steps {
namespace {

constexpr int kRed = 1, kWhite = 7, kBlack = 8, kSkyBlue = 15, kLightGrey = 16;
constexpr int kAxisIntervals = 4;
constexpr int kAxisTextSize = 2;
constexpr float kLayoutRight = 2.1f;  // the right edge of the window the layouts were made for

}  // namespace
}  // namespace curve_plot_steps

void set_diagram_view(float x0, float x1, float y0, float y1) {
  using namespace curve_plot_steps;
  // Window and viewport get the same rectangle, so drawing coordinates are also page coordinates
  // and no scaling comes between them.
  grf::g_window(x0, x1, y0, y1);
  grf::g_viewport(x0, x1, y0, y1);
}

void clear_diagram_window(float right) {
  using namespace curve_plot_steps;
  set_diagram_view(-1.0f, right, -1.0f, 1.0f);
  grf::g_polygattr(1, 1, kWhite, kWhite);
  const float xs[] = {-1.0f, right, right, -1.0f};
  const float ys[] = {-1.0f, -1.0f, 1.0f, 1.0f};
  grf::g_fill_polygone(xs, ys, 4);
  grf::g_flush();
}

void data_range(std::span<const float> v, int first, int last, float& low, float& high) {
  using namespace curve_plot_steps;
  // Points first..last become the half-open range [first - 1, last): 2..4 reads v[1], v[2] and
  // v[3]. The caller must ensure 1 <= first <= last <= v.size(), because an empty range has no
  // element to dereference.
  const auto [lo, hi] = std::minmax_element(v.begin() + first - 1, v.begin() + last);
  low = *lo;
  high = *hi;
}

bool find_layout(std::span<const DiagramLayout> table, int layout, std::array<float, 4>& v) {
  // The sign plays no part in the lookup: -12 finds the same cell as 12.
  const int code = std::abs(layout);
  for (const DiagramLayout& l : table)
    if (l.code == code) {
      v = l.viewport;
      fit_layout_to_window(v);
      return true;
    }
  return false;
}

void fit_layout_to_window(std::array<float, 4>& v) {
  using namespace curve_plot_steps;
  // The cells right of the model area were laid out for a window reaching to x = 2.1; a
  // narrower window (x to 2 A - 1 for its aspect A) takes that strip squeezed to its width.
  const float right = 2.0f * grf::grf_state().aspect - 1.0f;
  // A window that ends at x = 1 or before has no strip to squeeze into, and one reaching 2.1 needs
  // no squeeze; both keep the cell as tabled.
  if (!(right > 1.0f && right < kLayoutRight)) return;
  const float squeeze = (right - 1.0f) / (kLayoutRight - 1.0f);
  // Only v[0] and v[1] are x values. For an aspect of 4/3, right is 1.667 and squeeze 0.606, so
  // cell 12 moves from 1.1 .. 1.6 to about 1.06 .. 1.36. Cell 13 straddles x = 1, so only its
  // right edge moves, from 1.05 to 1.03.
  for (std::size_t i : {std::size_t{0}, std::size_t{1}})
    if (v[i] > 1.0f) v[i] = 1.0f + (std::min(v[i], kLayoutRight) - 1.0f) * squeeze;
}

void set_layout_viewport(std::span<const DiagramLayout> table, int layout) {
  std::array<float, 4> v{};
  if (find_layout(table, layout, v)) grf::g_viewport(v[0], v[1], v[2], v[3]);
}

void set_curve_plot_state(float left, float right, float bottom, float top, float x_low,
                          float x_high, float y_low, float y_high) {
  using namespace curve_plot_steps;
  grf::PlotState& p = plot_state();
  p.n_xint = p.n_yint = kAxisIntervals;
  p.grid_off_x = p.grid_off_y = 0;
  p.x_scale = p.y_scale = 1.0f;
  // Corners run from lower left counter-clockwise; `plot_frame_box` picks its edges by these
  // positions, so the order must stay.
  p.frame = {{{left, bottom}, {right, bottom}, {right, top}, {left, top}}};
  p.x_low = x_low;
  p.x_high = x_high;
  p.y_low = y_low;
  p.y_high = y_high;
}

void draw_curve_frame(const CurveFrameTexts& t, float& left, float& right, float& bottom,
                      float& top) {
  using namespace curve_plot_steps;
  const grf::PlotState& p = plot_state();
  const float x_low = p.x_low, x_high = p.x_high, y_low = p.y_low, y_high = p.y_high;
  print_xaxis_title(t.x_title, kAxisTextSize);
  print_plot_title(t.plot_title, kAxisTextSize);
  grf::g_lwidth(kAxisLine);
  print_xaxis_ff(x_low, x_high, 1.0f, kAxisTextSize);
  print_yaxis(y_low, y_high, 1.0f, kAxisTextSize);
  print_curve_legend(t.legend, t.legend_column, 0, t.legend_size);
  // The fill switch stays 0 because a fill covers the whole window and would wipe out the titles
  // and axes just drawn. This call also replaces the axis pen with the thick curve pen for the
  // curves that follow.
  draw_plot_frame(left, right, bottom, top, 0, 0, kAxisIntervals, kAxisIntervals, 1, 0);
}

int curve_colour_of(int colour) {
  using namespace curve_plot_steps;
  // The background test must see the already replaced colour: 7 on a background of 1 first becomes
  // 1, then 8, and so stays visible.
  int c = colour == kWhite ? kRed : colour;
  if (c == grf::view().background_colour) c = kBlack;
  return c;
}

int contrasting_frame_colour(int background) {
  using namespace curve_plot_steps;
  return background == kWhite || background == kSkyBlue || background == kLightGrey ? kBlack
                                                                                    : kWhite;
}

}  // namespace quelm::model
