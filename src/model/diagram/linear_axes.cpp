// Linear axes: tick positions from the frame and interval counts, label texts from the shared
// format engine.
#include "model/diagram/linear_axes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "grf/grf_primitives.h"
#include "io/units/fortran_io.h"
#include "model/diagram/diagram_frame.h"

namespace quelm::model {

namespace {

constexpr int kLinearCentre = 2, kRight = 3, kLinearTop = 3;
constexpr float kTickHalf = 0.02f;  // x ticks: this share of the frame height each side

// The label positions along an axis: count + 1 labels `spacing` apart, each `step` intervals on
// from the last; every second interval when a label needs more room than one interval.
struct Ticks {
  int count, step;
  float spacing;
};
Ticks thinned(int intervals, float length, float label_room) {
  const int n = std::max(1, intervals);
  const float spacing = length / static_cast<float>(n);
  if (label_room > spacing) return {n / 2, 2, 2.0f * spacing};
  return {n, 1, spacing};
}

// The axis value at label i.
float tick_value(float low, float high, int i, const Ticks& t, int intervals) {
  return low + (high - low) * static_cast<float>(i * t.step) / static_cast<float>(std::max(1, intervals));
}

// The value in G9.2 as a 10-character text; a point without a digit before it gets a zero.
std::string g_label(float v) {
  std::string t = io::fmt_string("( G9.2 )", v);
  t.resize(10, ' ');
  if (t.compare(1, 2, " .") == 0) t.replace(1, 2, "0.");
  if (t.compare(1, 2, "-.") == 0) t.replace(0, 3, "-0.");
  return t;
}
bool has_exponent(const std::string& g) { return g[5] != ' '; }

void draw_tick_x(float x, const FrameBox& b) {
  grf::g_move(x, b.bottom - kTickHalf * b.height());
  grf::g_draw(x, b.bottom + kTickHalf * b.height());
}

// An x axis under way: its label cell, the frame and the label positions.
struct XAxis {
  TextCell cell;
  FrameBox box;
  Ticks ticks;
};

// The x axis common part: ends and scale stored, text attributes and colour set; false for an
// empty range or no scale.
bool start_x_axis(float left, float right, float scale, int size, XAxis& axis) {
  if (right - left < 1e-15f || scale < 1e-10f) return false;
  grf::PlotState& p = plot_state();
  p.x_scale = scale;
  p.x_low = left / scale;
  p.x_high = right / scale;
  axis.cell = frame_text_cell(size);
  axis.box = plot_frame_box();
  axis.ticks = thinned(p.n_xint, axis.box.width(), 5.0f * axis.cell.width);
  grf::g_textattr(axis.cell.width, axis.cell.height, kLinearCentre, kLinearTop);
  grf::g_color(p.plot_colour);
  return true;
}

// A fixed-format x label and its shift to the left in character widths. A larger end of exactly
// 1e6 takes the row below it, and ends of at most 1e-6 the G8.2 layout.
struct XLabel {
  std::string text;
  float shift;
};
XLabel x_label(float v, float m) {
  const auto iv = static_cast<std::int64_t>(std::llround(v));
  if (m > 1e6f) return {io::fmt_string("( I8 )", iv), 0.175f};
  if (std::fabs(v) < 1e-10f) return {"0", 0.0035f};
  if (m >= 1e4f) return {io::fmt_string("( I8 )", iv), 1.575f};
  if (m >= 1e3f) return {io::fmt_string("( I5 )", iv), 0.525f};
  if (m >= 100.0f) return {io::fmt_string("( I4 )", iv), 0.175f};
  if (m > 10.0f) return {io::fmt_string("( I3 )", iv), 0.175f};
  if (m >= 0.01f) return {io::fmt_string("( F6.2 )", v), 0.175f};
  if (m > 1e-6f) return {io::fmt_string("( F8.4 )", v), 0.07f};
  return {io::fmt_string("( G8.2 )", v), -0.035f};
}

// The fixed-point layout of a y label by the larger end O of the axis.
const char* y_format(float o) {
  if (o <= 1e-3f) return "( F9.5 )";
  if (o <= 0.01f) return "( F8.4 )";
  if (o <= 0.1f) return "( F7.3 )";
  if (o <= 1.0f) return "( F7.2 )";
  if (o <= 10.0f) return "( F6.1 )";
  if (o <= 1000.0f) return "( F6.0 )";
  if (o <= 10000.0f) return "( F7.0 )";
  if (o < 100000.0f) return "( F8.0 )";
  return "( F9.0 )";
}

// A fixed-point y label: no final decimal point, and a zero before a bare decimal point.
std::string y_fixed_label(float v, float o) {
  std::string t = io::fmt_string(y_format(o), v);
  if (!t.empty() && t.back() == '.') t.pop_back();
  if (t.starts_with(".")) t = std::string("0").append(t);
  if (t.starts_with("-.")) t.replace(0, 2, "-0.");
  for (std::size_t at = t.find(" ."); at != std::string::npos; at = t.find(" .", at))
    t.replace(at, 2, "0.");
  for (std::size_t at = t.find(" -."); at != std::string::npos; at = t.find(" -.", at))
    t.replace(at, 3, "-0.");
  return t;
}

}  // namespace

void print_xaxis_ff(float left, float right, float scale, int size) {
  XAxis a{};
  if (!start_x_axis(left, right, scale, size, a)) return;
  const grf::PlotState& p = plot_state();
  const float m = std::max(std::fabs(p.x_low), std::fabs(p.x_high));
  for (int i = 0; i <= a.ticks.count; ++i) {
    const float v = tick_value(p.x_low, p.x_high, i, a.ticks, p.n_xint);
    if (std::fabs(v) > 1e10f) return;
    const XLabel label = x_label(v, m);
    const float x = a.box.left + static_cast<float>(i) * a.ticks.spacing;
    grf::g_text(x - label.shift * a.cell.width, a.box.bottom - 0.7f * a.cell.height, label.text);
    draw_tick_x(x, a.box);
  }
  grf::g_flush();
}

void print_xaxis(float left, float right, float scale, int size) {
  XAxis a{};
  if (!start_x_axis(left, right, scale, size, a)) return;
  const grf::PlotState& p = plot_state();
  for (int i = 0; i <= a.ticks.count; ++i) {
    const std::string g = g_label(tick_value(p.x_low, p.x_high, i, a.ticks, p.n_xint));
    const float x = a.box.left + static_cast<float>(i) * a.ticks.spacing;
    grf::g_text(x, a.box.bottom - 0.85f * a.cell.height, std::string_view(g).substr(0, 5));
    if (i == a.ticks.count && has_exponent(g))
      grf::g_text(x, a.box.bottom - 2.05f * a.cell.height, std::string_view(g).substr(5, 4));
    draw_tick_x(x, a.box);
  }
  grf::g_flush();
}

void print_yaxis(float bottom, float top, float scale, int size) {
  if (scale < 1e-10f) return;
  grf::PlotState& p = plot_state();
  p.y_scale = scale;
  p.y_low = bottom / scale;
  p.y_high = top / scale;
  const TextCell cell = frame_text_cell(size);
  grf::g_textattr(cell.width, cell.height, kRight, kLinearTop);
  grf::g_color(p.plot_colour);
  const FrameBox b = plot_frame_box();
  const Ticks t = thinned(p.n_yint, b.height(), 3.0f * cell.height);
  const float x = b.left - 0.8f * cell.width;
  const float range = p.y_high - p.y_low;
  const float o = std::max(std::fabs(p.y_low), std::fabs(p.y_high));
  const float ch = cell.height;
  const float y_end = b.bottom + static_cast<float>(t.count) * t.spacing;

  if (std::fabs(range) < 1e-20f) {
    grf::g_text(x, b.bottom + 0.6f * ch, " 0");
    grf::g_text(x, y_end + 0.6f * ch, " 0");
    return;
  }
  if (top - bottom > 1e-20f) {
    for (int i = 0; i <= t.count; ++i) {
      const float v = tick_value(p.y_low, p.y_high, i, t, p.n_yint);
      const float y = b.bottom + static_cast<float>(i) * t.spacing;
      if (std::fabs(v / range) <= 1e-20f) {
        grf::g_text(x, y + 0.6f * ch, " 0");
      } else if (o <= 1e-4f || o >= 500000.0f) {
        const std::string g = g_label(v);
        grf::g_text(x, y + (has_exponent(g) ? 0.7f : 0.6f) * ch, g);
      } else {
        grf::g_text(x, y + 0.6f * ch, y_fixed_label(v, o));
      }
      grf::g_move(b.left - 0.022f * b.width(), y);
      grf::g_draw(b.left + 0.022f * b.width(), y);
    }
    grf::g_flush();
    return;
  }
  // An inverted range: its two ends only, an exponent written once more below its label.
  const float ends[] = {p.y_low, p.y_high};
  const float at[] = {b.bottom, y_end};
  for (int k = 0; k < 2; ++k) {
    const std::string g = g_label(ends[k]);
    if (has_exponent(g)) {
      grf::g_text(x, at[k] + 0.75f * ch, g);
      grf::g_text(x, at[k] - 0.29f * ch, std::string_view(g).substr(6, 3));
    } else {
      grf::g_text(x, at[k] + 0.6f * ch, g);
    }
  }
  grf::g_flush();
}

}  // namespace quelm::model
