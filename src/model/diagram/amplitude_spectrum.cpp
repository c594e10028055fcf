// The bar spectra: decades and bars from the amplitudes, the spectrum picture with its segment,
// axes and titles through the diagram routines, the legend and the order list, the hardcopy
// question.
#include "model/diagram/amplitude_spectrum.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/diagram/curve_plot_steps.h"
#include "model/diagram/diagram_annotations.h"
#include "model/diagram/diagram_frame.h"
#include "model/diagram/diagram_titles.h"
#include "model/diagram/linear_axes.h"
#include "model/diagram/log_axes.h"
#include "model/diagram/spectrum_file.h"
#include "model/draw/hardcopy.h"
#include "model/draw/number_format.h"

namespace quelm::model {

namespace amplitude_spectrum {
namespace {

constexpr int kRed = 1, kBlue = 4, kWhite = 7, kBlack = 8;
constexpr int kNo = 1, kYes = 2;
constexpr int kTextSize = 2;
constexpr int kDecades = 3;
constexpr int kMaxValues = 998;         // orders 0 .. 997 of `draw_spec`
constexpr int kSpec2Orders = 1000;      // working arrays of `draw_spec_2`
constexpr float kFrameLeft = -0.45f, kFrameRight = 0.8f, kFrameBottom = -0.6f, kFrameTop = 0.65f;
constexpr std::size_t kLineLength = 255;
constexpr std::size_t kValueLabel = 18;
constexpr int kPictureNames = 50;
constexpr int kNameLength = 80;
const std::string kXTitle = blank_pad(" Harmonics order", 30);
const std::string kYTitle = blank_pad(" Spectrum of Harmonics", 30);

using Viewport = std::array<float, 4>;

constexpr DiagramLayout kSpecViewports[] = {
    {1, {-0.9f, 0.0f, 0.1f, 1.0f}},   {2, {0.05f, 0.95f, 0.1f, 1.0f}},
    {3, {-0.9f, 0.0f, -0.8f, 0.1f}},  {4, {0.05f, 0.95f, -0.8f, 0.1f}},
    {6, {-1.0f, 0.3f, -0.35f, 0.85f}}, {7, {0.0f, 1.2f, -0.35f, 0.85f}},
};
// The double spectrum is wider than the single one, in the same rows of the page as the curve
// diagrams beside it, so that its order axis title stays clear of the diagram below.
constexpr DiagramLayout kSpec2Viewports[] = {
    {1, {-1.0f, 0.0f, 0.1f, 1.0f}},   {2, {0.0f, 1.0f, 0.1f, 1.0f}},
    {3, {-1.0f, 0.0f, -0.8f, 0.1f}},  {4, {0.0f, 1.0f, -0.8f, 0.1f}},
    {6, {-1.0f, 0.3f, -0.35f, 0.85f}}, {7, {0.0f, 1.2f, -0.35f, 0.85f}},
};

void set_viewport(const Viewport& v) { grf::g_viewport(v[0], v[1], v[2], v[3]); }


// The largest of the values (by magnitude when asked), from -1e20, values that are not
// numbers skipped.
float largest(std::span<const float> v, bool magnitude) {
  float top = -1e20f;
  for (float a : v) {
    if (std::isnan(a)) continue;
    top = std::max(top, magnitude ? std::fabs(a) : a);
  }
  return top;
}

// The smallest t with 10^t >= amax: from the nearest integer of log10(amax) upwards.
int top_decade(float amax) {
  int t = static_cast<int>(std::lround(std::log10(amax)));
  while (amax > std::pow(10.0f, static_cast<float>(t))) ++t;
  return t;
}

// The frame and the interval counts of a spectrum in `plot_state`.
void set_spectrum_frame(int x_intervals, int y_intervals) {
  grf::PlotState& p = plot_state();
  p.frame = {{{kFrameLeft, kFrameBottom},
              {kFrameRight, kFrameBottom},
              {kFrameRight, kFrameTop},
              {kFrameLeft, kFrameTop}}};
  p.grid_off_x = p.grid_off_y = 0;
  p.n_xint = x_intervals;
  p.n_yint = y_intervals;
}

// The diagram colours of a spectrum: the background of colour-table entry 7, the curve colour
// of the plots for the frame and texts (8 on white).
void set_spectrum_colours() {
  int colour = plot_state().curve_colour;
  set_plot_colours(grf::view().colour_table[static_cast<std::size_t>(kWhite - 1)], colour);
}

// The window and viewport of the caller, kept for the end.
struct SavedView {
  float window[4]{}, viewport[4]{};
  void keep() {
    grf::g_get_window(window[0], window[1], window[2], window[3]);
    grf::g_get_viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  }
  void restore() const {
    grf::g_viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    grf::g_window(window[0], window[1], window[2], window[3]);
  }
};

// The spectrum picture: the screen cleared, the segment "FOURPLOT" made anew and drawn last,
// window and viewport -1 .. F, the caller's window area filled white.
void open_spectrum_picture(int position, const SavedView& saved) {
  grf::g_clear_screen();
  grf::g_close_segment();
  if (grf::g_segment_exists(kSpectrumSegment)) grf::g_delete_segment(kSpectrumSegment);
  grf::g_close_segment();
  grf::g_create_segment(kSpectrumSegment);
  grf::g_segment_to_top(kSpectrumSegment);
  const float f = std::abs(position) > 4 ? 1.6f : 1.2f;
  grf::g_window(-1.0f, f, -1.0f, 1.0f);
  grf::g_viewport(-1.0f, f, -1.0f, 1.0f);
  grf::g_polygattr(1, 1, kWhite, kWhite);
  const float l = saved.window[0], r = saved.window[1], b = saved.window[2], t = saved.window[3];
  const float xs[] = {l, f * r, f * r, l};
  const float ys[] = {b, b, t, t};
  grf::g_fill_polygone(xs, ys, 4);
  grf::g_flush();
}

// Frame, log axis of the three decades, order axis and the titles.
void draw_decade_axes(int bottom, int top, const SpectrumAxis& axis, std::string_view unit,
                      std::string_view title) {
  grf::g_lwidth(kAxisLine);
  print_yaxis_log(bottom, top, kTextSize);
  print_xaxis_ff(0.0f, static_cast<float>(axis.end), 1.0f, kTextSize);
  print_yaxis_unit(unit, kTextSize);
  print_xaxis_title(kXTitle, kTextSize);
  print_plot_title(title, kTextSize);
  print_yaxis_title(kYTitle, kTextSize);
}

// One bar per order i (at x = i) whose height exceeds `threshold`: a line up from the frame
// bottom (the axis value `base`) with a cap of half width h, shifted right by `shift`.
struct BarScale {
  float threshold, base, kx, ky, h, shift;
};
void draw_bars(std::span<const float> heights, const BarScale& s, int colour) {
  const FrameBox b = plot_frame_box();
  grf::g_color(colour);
  for (std::size_t i = 0; i < heights.size(); ++i) {
    if (!(heights[i] > s.threshold)) continue;
    const float x = b.left + static_cast<float>(i) * s.kx + s.shift;
    const float y = b.bottom + (heights[i] - s.base) * s.ky;
    const float h = s.h;
    grf::g_move(x, b.bottom);
    grf::g_draw(x, y);
    grf::g_draw(x - h, y);
    grf::g_draw(x + h, y);
  }
}

// "100% Value:" and the largest amplitude in the upper left corner of the frame.
void draw_full_value(float amax, float size) {
  const FrameBox b = plot_frame_box();
  grf::g_lwidth(0);
  grf::g_color(kBlack);
  const float ch = size * b.height();
  grf::g_textattr(size * b.width(), ch, 1, 2);
  grf::g_text(0.98f * b.left + 0.04f * b.right, b.top - 1.1f * ch,
              blank_pad("100% Value:", kValueLabel) + print_zahl(amax));
}

// A line of the order list: the order's label, ": " in columns 4 and 5, the share from column 6.
// Orders 1 .. 9 stand in column 3, 10 .. 99 in columns 2 and 3, others from column 1 (order 0
// in columns 2 and 3 when asked).
std::string order_line(int order, float percent, bool zero_in_third) {
  std::string line(kLineLength, ' ');
  const std::string label = print_zahl(static_cast<float>(order));
  if (order >= 1 && order <= 9) {
    line[2] = label[0];
  } else if ((order >= 10 && order <= 99) || (order == 0 && zero_in_third)) {
    line[1] = label[0];
    line[2] = label[1];
  } else {
    line.replace(0, std::min(label.size(), kLineLength), label, 0, kLineLength);
  }
  line[3] = ':';
  line[4] = ' ';
  const std::string share = io::fmt_string("( F6.2 )", percent);
  line.replace(5, share.size(), share);
  return line;
}

struct OrderList {
  float x, y, step;
  int max_lines;
  float threshold;
  bool zero_in_third;
};

// The orders 0 .. highest whose share of amax exceeds the threshold, at most max_lines of them.
void draw_order_list(std::span<const float> amplitudes, int highest, float amax,
                     const OrderList& list) {
  int written = 0;
  float y = list.y;
  for (int j = 0; j <= highest; ++j) {
    const float p = amplitudes[static_cast<std::size_t>(j)] * 100.0f / amax;
    if (written >= list.max_lines || !(p > list.threshold)) continue;
    grf::g_text(list.x, y, order_line(j, p, list.zero_in_third));
    ++written;
    y -= list.step;
  }
}

// The hardcopy question of a spectrum picture: the spectrum alone is shown for the hardcopy,
// then every segment is shown again and "FOURPLOT" hidden; the screen is cleared.
void ask_spectrum_hardcopy(const SavedView& saved) {
  int answer = kNo;
  choice_dialog(" Hardcopy of Amplitude Spectrum ? ( No/Yes )", kChoiceNoYes, answer);
  std::vector<std::string> names(kPictureNames);
  int count = kPictureNames;
  grf::g_picture_directory(count, names, kNameLength);
  for (int i = 0; i < count; ++i) grf::g_set_visibility(names[static_cast<std::size_t>(i)], false);
  if (grf::g_segment_exists(kSpectrumSegment)) grf::g_set_visibility(kSpectrumSegment, true);
  if (answer == kYes) hardcopy_menu();
  count = kPictureNames;
  grf::g_picture_directory(count, names, kNameLength);
  for (int i = 0; i < count; ++i) grf::g_set_visibility(names[static_cast<std::size_t>(i)], true);
  grf::g_set_visibility(kSpectrumSegment, false);
  grf::g_clear_screen();
  grf::g_close_segment();
  saved.restore();
}

// The end of a spectrum by its position code.
void finish_spectrum(int position, std::string_view docu, const SavedView& saved) {
  if (position < 0) {
    grf::g_viewport(-1.0f, 1.0f, -1.0f, 1.0f);
    draw_fem_docu(0.6f, docu, -0.82f);
  } else if (position == 0) {
    draw_fem_docu(0.85f, docu, -0.82f);
    ask_spectrum_hardcopy(saved);
  }
  grf::g_lwidth(kCurveLine);
}

// The legend of a decade spectrum (largest amplitude, KWB1 when in (0.01, 100], the order
// list), its frame and grid, and the end by the position code.
void finish_decade_spectrum(std::span<const float> a, int highest, float amax, float kwb1,
                            int x_intervals, int max_lines, float threshold, int position,
                            std::string_view docu, const SavedView& saved) {
  const FrameBox b = plot_frame_box();
  draw_full_value(amax, 0.06f);
  const float cw2 = 0.03f * b.width(), ch2 = 0.03f * b.height();
  grf::g_textattr(cw2, ch2, 1, 2);
  if (kwb1 > 0.01f && kwb1 <= 100.0f)
    grf::g_text(0.95f * b.left + 0.05f * b.right, b.top - 5.5f * ch2,
                "KWB1 Value:" + io::fmt_string("( F6.2 )", kwb1));
  draw_order_list(a, highest, amax,
                  {0.34f * b.left + 0.66f * b.right - cw2, b.top - 5.5f * ch2, 2.0f * ch2,
                   max_lines, threshold, false});
  float left = kFrameLeft, right = kFrameRight, bottom = kFrameBottom, top = kFrameTop;
  draw_plot_frame(left, right, bottom, top, 0, 0, x_intervals, kDecades, 1, 0);
  finish_spectrum(position, docu, saved);
}

// The two questions of a spectrum with `ask` set; false when it is not to be drawn.
bool ask_write_and_draw(std::span<const float> amplitudes, int n) {
  int answer = kNo;
  choice_dialog(" Write Amplitude Spectrum to file ? ( No/Yes )", kChoiceNoYes, answer);
  if (answer == kYes) write_fourr(amplitudes, n, state().grf.field_eval_plot->spectrum_title.view());
  answer = kYes;
  choice_dialog(" Draw Amplitude Spectrum ? ( No/Yes )", kChoiceNoYes, answer);
  return answer == kYes;
}

// Set-up of a decade spectrum: the picture for position 0 or below, the viewport, colours,
// axes and titles; the scale of its bars (a cap of a fifth of the order spacing each side).
BarScale open_decade_spectrum(int position, std::span<const DiagramLayout> viewports, int bottom,
                              int top, const SpectrumAxis& axis, std::string_view unit,
                              std::string_view title, SavedView& saved) {
  if (position <= 0) {
    saved.keep();
    open_spectrum_picture(position, saved);
  }
  Viewport v{-1.0f, 1.0f, -1.0f, 1.0f};
  if (position == 0 || find_layout(viewports, position, v)) set_viewport(v);
  set_spectrum_colours();
  draw_decade_axes(bottom, top, axis, unit, title);
  const FrameBox b = plot_frame_box();
  const float kx = b.width() / static_cast<float>(axis.end);
  const float base = static_cast<float>(bottom);
  return {base, base, kx, b.height() / static_cast<float>(kDecades), 0.2f * kx, 0.0f};
}

}  // namespace
}  // namespace amplitude_spectrum

SpectrumAxis spectrum_axis(int highest) {
  using namespace amplitude_spectrum;
  if (highest <= 10) return {10, 2};
  if (highest <= 20) return {20, 4};
  if (highest <= 30) return {30, 3};
  if (highest <= 40) return {40, 4};
  if (highest <= 50) return {50, 5};
  if (highest <= 100) return {100, 5};
  if (highest <= 300) return {300, 6};
  if (highest <= 500) return {500, 5};
  return {1000, 5};
}

SpectrumAxis spectrum_axis_2(int highest) {
  using namespace amplitude_spectrum;
  if (highest <= 100) return spectrum_axis(highest);
  return {1000, 6};
}

void draw_spec(std::span<const float> amplitudes, int n, std::string_view title,
               std::string_view unit, int ask, std::string_view docu, int position,
               int /*order_factor*/) {
  using namespace amplitude_spectrum;
  if (n <= 0) return;
  int m = n + 1 >= 1000 ? kMaxValues : n + 1;
  m = std::min(m, static_cast<int>(amplitudes.size()));
  if (ask != 0 && !ask_write_and_draw(amplitudes, n)) return;
  const std::span<const float> a = amplitudes.first(static_cast<std::size_t>(std::max(m, 0)));
  const float amax = largest(a, false);
  // All amplitudes negative have no top decade: nothing to draw.
  if (std::fabs(amax) < 1e-20f || amax < 0.0f) return;
  const int t = top_decade(amax);
  const int e0 = t - kDecades;
  const float bar_floor = std::pow(10.0f, static_cast<float>(e0));

  std::vector<float> heights(a.size(), static_cast<float>(e0));
  int d = 1;
  float s = 0.0f;
  for (int i = 1; i <= m; ++i) {
    const float v = a[static_cast<std::size_t>(i - 1)];
    if (v > bar_floor && v > 0.0f) {
      heights[static_cast<std::size_t>(i - 1)] = std::log10(v);
      d = i;
      if (i >= 2) s += static_cast<float>(i * i) * v * v;
    }
  }
  const float kwb1 = s / (amax * amax);
  const int highest = d - 1;
  const SpectrumAxis axis = spectrum_axis(highest);
  set_spectrum_frame(axis.intervals, kDecades);

  SavedView saved;
  const BarScale scale =
      open_decade_spectrum(position, kSpecViewports, e0, t, axis, unit, title, saved);
  draw_bars(heights, scale, kRed);
  finish_decade_spectrum(a, highest, amax, kwb1, axis.intervals, 15, 0.6f, position, docu, saved);
}

void draw_spec_2(std::span<const float> p, std::span<const float> q, int n, std::string_view title,
                 std::string_view unit, int ask, std::string_view docu, int position) {
  using namespace amplitude_spectrum;
  if (n <= 0) return;
  // The working arrays hold 1000 orders: more are not used.
  const int m = std::min({n + 1, kSpec2Orders, static_cast<int>(p.size())});
  if (ask != 0 && !ask_write_and_draw(p, n)) return;
  const std::span<const float> pa = p.first(static_cast<std::size_t>(std::max(m, 0)));
  const float amax = largest(pa, true);
  if (std::fabs(amax) < 1e-20f) return;
  const int t = top_decade(amax);
  const int e0 = t - kDecades;
  const float bar_floor = std::pow(10.0f, static_cast<float>(e0));

  std::vector<float> heights_p(pa.size(), static_cast<float>(e0));
  std::vector<float> heights_q(pa.size(), static_cast<float>(e0));
  int d = 1;
  float s = 0.0f;
  for (int i = 1; i <= m; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    const float v = std::fabs(pa[k]);
    if (v > bar_floor) {
      heights_p[k] = std::log10(v);
      d = i;
      if (i >= 2) s += static_cast<float>((i - 1) * (i - 1)) * pa[k] * pa[k];
    }
    if (k < q.size() && std::fabs(q[k]) > bar_floor) heights_q[k] = std::log10(std::fabs(q[k]));
  }
  const float kwb1 = s / (amax * amax);
  const int highest = d - 1;
  const SpectrumAxis axis = spectrum_axis_2(highest);
  set_spectrum_frame(axis.intervals, kDecades);

  SavedView saved;
  BarScale scale = open_decade_spectrum(position, kSpec2Viewports, e0, t, axis, unit, title, saved);
  draw_bars(heights_p, scale, kRed);
  scale.shift = 1.5f * scale.h;  // beside the bar of p
  draw_bars(heights_q, scale, kBlue);
  finish_decade_spectrum(pa, highest, amax, kwb1, axis.intervals, 17, 0.2f, position, docu, saved);
}

void draw_spec_induc(std::span<const float> amplitudes, int n, std::string_view title,
                     std::string_view /*unit*/, int /*ask*/, std::string_view /*docu*/,
                     int position, int /*order_factor*/) {
  using namespace amplitude_spectrum;
  if (n <= 0) return;
  int m = n + 1 >= 1000 ? kMaxValues : n + 1;
  m = std::min(m, static_cast<int>(amplitudes.size()));
  const std::span<const float> a = amplitudes.first(static_cast<std::size_t>(std::max(m, 0)));
  const float amax = largest(a, false);
  if (std::fabs(amax) < 1e-20f || amax < 0.0f) return;
  const float e0 = static_cast<float>(top_decade(amax) - kDecades);

  std::vector<float> heights(a.size(), e0);
  int d = 1;
  for (int i = 1; i <= m; ++i) {
    const float v = a[static_cast<std::size_t>(i - 1)];
    if (v > 0.0f) {
      heights[static_cast<std::size_t>(i - 1)] = v;
      d = i;
    }
  }
  const int highest = d - 1;
  const SpectrumAxis axis = spectrum_axis(highest);
  set_spectrum_frame(axis.intervals, 1);

  SavedView saved;
  saved.keep();
  grf::g_window(-1.0f, 1.0f, -1.0f, 1.0f);
  grf::g_viewport(-1.0f, 1.0f, -1.0f, 1.0f);
  Viewport v{-1.0f, 1.0f, -1.0f, 1.0f};
  find_layout(kDiagramCells, position, v);
  set_viewport(v);
  set_spectrum_colours();
  grf::g_lwidth(kAxisLine);
  float top = 0.0f, bottom = 0.0f;
  def_axis_range(amax, 0.0f, top, bottom);
  print_yaxis(bottom, top, 1.0f, kTextSize);
  print_xaxis_ff(0.0f, static_cast<float>(axis.end), 1.0f, kTextSize);
  print_xaxis_title(kXTitle, kTextSize);
  print_plot_title(title, kTextSize);
  print_curve_legend(kYTitle, 0, 0, kTextSize);

  const FrameBox b = plot_frame_box();
  const float kx = b.width() / static_cast<float>(axis.end);
  const float ky = b.height() / (top - bottom);
  // Bars from the bottom of the axis; e0 only marks the orders without a bar.
  draw_bars(heights, {e0, bottom, kx, ky, 0.5f * kx, 0.0f}, kBlue);

  draw_full_value(amax, 0.05f);
  const float ch = 0.05f * b.height();
  draw_order_list(a, highest, amax,
                  {0.34f * b.left + 0.5f * b.right - 0.05f * b.width(), b.top - 3.5f * ch,
                   2.0f * ch, 8, 0.6f, true});
  float fl = kFrameLeft, fr = kFrameRight, fb = kFrameBottom, ft = kFrameTop;
  draw_plot_frame(fl, fr, fb, ft, 0, 0, 1, 1, 1, 0);
  grf::g_lwidth(0);
  saved.restore();
  grf::g_lwidth(kCurveLine);
}

void four_scale_order(std::span<float> a, std::span<float> b, std::span<float> c, int n,
                      int limit, int k) {
  using namespace amplitude_spectrum;
  if (k < 2) return;
  const int held = std::min({static_cast<int>(a.size()), static_cast<int>(b.size()),
                             static_cast<int>(c.size()) - 1});
  n = std::min(n, held);
  for (int o = n; o >= 1; --o) {
    const auto from = static_cast<std::size_t>(o);
    const int target = k * o;
    if (target < limit && target <= held) {
      const auto to = static_cast<std::size_t>(target);
      c[to] = c[from];
      a[to - 1] = a[from - 1];
      b[to - 1] = b[from - 1];
    }
    c[from] = 0.0f;
    a[from - 1] = 0.0f;
    b[from - 1] = 0.0f;
  }
}

}  // namespace quelm::model
