// Axis limits, text sizes, colours and the frame of the current diagram.
#include "model/diagram/diagram_frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>

#include "base/program_state.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"

namespace quelm::model {

namespace {

constexpr int kFrameWhite = 7, kFrameBlack = 8;

// A rounding step: the limit is k times the decade unit when the data reach at most k times
// the unit with its margin; the factor undoes the step 0.8 or 0.08 when the axis is mirrored.
struct AxisStep {
  float k, factor;
};
constexpr AxisStep kBottomSteps[] = {{0.08f, 0.8f}, {0.2f, 1.0f}, {0.4f, 1.0f}, {0.8f, 0.8f}};
constexpr AxisStep kTopSteps[] = {{0.08f, 0.8f}, {0.1f, 1.0f}, {0.2f, 1.0f},
                                  {0.4f, 1.0f},  {0.5f, 1.0f}, {0.8f, 0.8f}};

float power_of_ten(float exponent) { return std::pow(10.0f, exponent); }

// The first step whose limit k * margin * unit holds the magnitude; else the unit itself.
AxisStep round_up(float magnitude, float unit, float margin, std::span<const AxisStep> steps) {
  // The steps must stand in ascending order since the first match wins. The margin lets data
  // overshoot a limit slightly: with unit 100 and margin 1.05, a maximum of 41 still gets the
  // limit 40, because 41 <= 42.
  for (const AxisStep& s : steps)
    if (magnitude <= s.k * margin * unit) return {s.k * unit, s.factor};
  return {unit, 1.0f};
}

}  // namespace

// The pointer is dereferenced unchecked, so the record must exist before any diagram routine runs.
// Callers get a reference to the one shared record, and a write is seen by every later reader.
grf::PlotState& plot_state() { return *state().grf.plot; }

void def_axis_range(float a, float b, float& top, float& bottom) {
  const float m = std::max(std::fabs(a), std::fabs(b));
  // Data that are practically zero get a fixed exponent, which keeps log10 away from 0.
  const float d = m < 1e-20f ? -20.0f : std::log10(m);
  // Truncation goes toward zero, so the unit is chosen by sign further down. For 30, d = 1.48
  // gives p = 10 and the unit must go one decade up to 100; for 0.03, d = -1.52 gives p = 0.1,
  // which already lies above the data.
  const float whole = std::trunc(d);
  const float p = power_of_ten(whole);

  float f = 1.0f;
  // Data without a negative part start at 0 even when they lie far above it: 90 to 95 gives an
  // axis from 0 to 100.
  if (b >= -1e-15f) {
    bottom = 0.0f;
  } else {
    const float unit = d >= 0.0f ? power_of_ten(whole + 1.0f) : p;
    const AxisStep s = round_up(std::fabs(b), unit, 1.01f, kBottomSteps);
    bottom = -s.k;
    f = s.factor;
  }
  // Without a positive part the axis ends at 0 and is not mirrored. If the minimum was also within
  // its tolerance, both limits come back as 0, an empty range.
  if (a <= 1e-15f) {
    top = 0.0f;
    return;
  }
  const float unit = d > 0.0f ? power_of_ten(whole + 1.0f) : p;
  const AxisStep s = round_up(a, unit, 1.05f, kTopSteps);
  top = s.k;
  const float g = s.factor;

  if (!(top > 0.0f && bottom < 0.0f)) return;
  // Both signs: a symmetric axis, led by the larger side.
  if (std::fabs(top) >= std::fabs(bottom)) {
    // Mirrored axes use the full decade in place of its 0.8 step: for data from -5 to 70, top is
    // first 80, then 80 / 0.8 = 100, and the axis runs from -100 to 100.
    top /= g;
    if (a <= 1.01f * p && d > 0.0f) top = p;
    if (std::fabs(a) <= 0.51f * std::fabs(top)) top /= 2.0f;
    bottom = -top;
  } else {
    bottom /= f;
    // Snaps to the decade when the data just reach it: for -10 to 4 the step gave -20, and this
    // makes it -10.
    if (std::fabs(b) <= 1.01f * p && d > 0.0f) bottom = -p;
    // Halves an axis that the data fill only to about half: for -45 to 10, bottom goes from -80 to
    // -100 and here to -50, and top becomes 50.
    if (std::fabs(b) <= 0.51f * std::fabs(bottom)) bottom /= 2.0f;
    top = -bottom;
  }
}

void plot_text_size(int code, float& width, float& height) {
  float s = 0.084f;
  switch (code) {
    case -2: s = 0.168f; break;
    case -1: s = 0.14f; break;
    case 1: s = 0.112f; break;
    case 2: s = 0.0602f; break;
    case 3: s = 0.0378f; break;
    case 4: s = 0.028f; break;
    default: break;
  }
  width = height = s;
}

float enlarge_text_size(float factor) { return 1.4f * factor; }

FrameBox plot_frame_box() {
  const auto& f = plot_state().frame;
  return {f[0][0], f[1][0], f[0][1], f[2][1]};
}

TextCell frame_text_cell(int code) {
  float sw = 0, sh = 0;
  plot_text_size(code, sw, sh);
  // Text scales with the frame, so the frame must be stored first. A frame 1.7 wide and 1.55 high
  // gives code 2 a cell of about 0.102 by 0.093.
  const FrameBox b = plot_frame_box();
  return {b.width() * sw, b.height() * sh};
}

void set_plot_colours(int background, int& curve_colour) {
  grf::PlotState& p = plot_state();
  // Call this before `draw_plot_frame`, which takes its fill from `plot_bg` and its outline and
  // grid from `plot_colour`.
  p.plot_bg = background;
  if (background == kFrameWhite) curve_colour = kFrameBlack;
  p.plot_colour = curve_colour;
}

void draw_plot_frame(float& left, float& right, float& bottom, float& top, int grid_off_x,
                     int grid_off_y, int n_xint, int n_yint, int grid, int fill) {
  grf::PlotState& p = plot_state();
  // Only the corners are put in order, which keeps the box width and height from going negative;
  // the axis ranges in the record stay as they are.
  if (left > right) std::swap(left, right);
  if (bottom > top) std::swap(bottom, top);
  p.frame = {{{left, bottom}, {right, bottom}, {right, top}, {left, top}}};
  p.grid_off_x = grid_off_x;
  p.grid_off_y = grid_off_y;

  // The fill covers the window, not just the frame, so it has to precede the outline and anything
  // else meant to remain visible.
  if (fill != 0) {
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    grf::g_get_window(x0, x1, y0, y1);
    grf::g_polygattr(1, 1, p.plot_bg, grf::fill_pattern(p.plot_bg));
    const float xs[] = {x0, x1, x1, x0};
    const float ys[] = {y0, y0, y1, y1};
    grf::g_fill_polygone(xs, ys, 4);
  }

  grf::g_color(p.plot_colour);
  grf::g_lwidth(0);
  grf::g_move(p.frame[0][0], p.frame[0][1]);
  // Ending on corner 0 closes the outline.
  for (int k : {1, 2, 3, 0}) {
    const auto& corner = p.frame[static_cast<std::size_t>(k)];
    grf::g_draw(corner[0], corner[1]);
  }
  p.n_xint = n_xint;
  p.n_yint = n_yint;

  if (grid != 0) {
    const FrameBox b = plot_frame_box();
    // Only inner lines are drawn, as the outline already covers the ends: 4 intervals give lines
    // at 1/4, 1/2 and 3/4. A count of 1 or less skips the loop and with it the division.
    if (grid_off_x == 0)
      for (int u = 1; u < n_xint; ++u) {
        const float x = b.left + static_cast<float>(u) * b.width() / static_cast<float>(n_xint);
        grf::g_move(x, b.bottom);
        grf::g_draw(x, b.top);
      }
    if (grid_off_y == 0)
      for (int u = 1; u < n_yint; ++u) {
        const float y =
            b.bottom + static_cast<float>(u) * b.height() / static_cast<float>(n_yint);
        grf::g_move(b.left, y);
        grf::g_draw(b.right, y);
      }
  }
  grf::g_lwidth(kCurveLine);
  grf::g_flush();
}

}  // namespace quelm::model
