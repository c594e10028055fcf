// Decade axes: a label per decade at equal spacing over the frame.
#include "model/diagram/log_axes.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "grf/grf_primitives.h"
#include "io/units/fortran_io.h"
#include "model/diagram/diagram_frame.h"

namespace quelm::model {

namespace {

// Divides an edge of the frame into highest - lowest equal steps and puts a label at both ends of
// each step, so -2 to 1 gives three steps and four labels. The exponents go into `plot_state`
// before anything is drawn; a rejected range returns ahead of that and leaves the axis ends and
// text attributes as they were. Positions come from `plot_frame_box`, so the frame must be set up
// first. Label offsets are multiples of the character cell and follow the size code.
constexpr int kLogCentre = 2, kLogTop = 3;

// Text attributes and colour of the labels.
TextCell start_axis(int size) {
  const TextCell cell = frame_text_cell(size);
  grf::g_textattr(cell.width, cell.height, kLogCentre, kLogTop);
  grf::g_color(plot_state().plot_colour);
  return cell;
}

// The base "10" of the decade labels and an exponent raised beside it at x.
void decade_label(float x, float exponent_x, float bottom, int exponent, const char* format,
                  const TextCell& c) {
  // The exponent is placed 0.655 and the base 1.23 character heights below the frame's bottom
  // edge, a raise of 0.575.
  grf::g_text(exponent_x, bottom + 0.345f * c.height - c.height, io::fmt_string(format, exponent));
  grf::g_text(x, bottom - 0.23f * c.height - c.height, io::fmt_string("( I2 )", 10));
}

void x_tick(float x, const FrameBox& b) {
  grf::g_move(x, b.bottom - 0.02f * b.height());
  grf::g_draw(x, b.bottom + 0.02f * b.height());
}

// The range test also keeps the callers' division by highest - lowest away from zero.
bool start_x_decades(int lowest, int highest) {
  if (highest <= lowest) return false;
  grf::PlotState& p = plot_state();
  p.x_low = static_cast<float>(lowest);
  p.x_high = static_cast<float>(highest);
  return true;
}

}  // namespace

void print_xaxis_log(int lowest, int highest, int size) {
  if (!start_x_decades(lowest, highest)) return;
  const TextCell c = start_axis(size);
  const FrameBox b = plot_frame_box();
  const float dx = b.width() / static_cast<float>(highest - lowest);
  for (int i = 0; i <= highest - lowest; ++i) {
    const float x = b.left + static_cast<float>(i) * dx;
    decade_label(x, x + 0.46f * c.width, b.bottom, lowest + i, "( I2 )", c);
    x_tick(x, b);
  }
  grf::g_flush();
}

void print_xaxis_log2(int lowest, int highest, int size) {
  if (!start_x_decades(lowest, highest)) return;
  const TextCell c = start_axis(size);
  const FrameBox b = plot_frame_box();
  const float dx = b.width() / static_cast<float>(highest - lowest);
  const float label_y = b.bottom + 0.345f * c.height - c.height;
  for (int i = 0; i <= highest - lowest; ++i) {
    const int e = lowest + i;
    const float x = b.left + static_cast<float>(i) * dx;
    const double decade = std::pow(10.0, e);
    // The lowest exponent picks one label form for the whole axis: from -2 to 1 even the last
    // decade is 10 with a raised 1, while from -1 to 1 it reads 10.0.
    if (lowest == -1) {
      grf::g_text(x + 0.046f * c.width, label_y, io::fmt_string("( F4.1 )", decade) + " ");
    } else if (lowest >= 0 && lowest <= 4) {
      const auto whole = static_cast<std::int64_t>(std::llround(decade));
      grf::g_text(x - 0.46f * c.width, label_y, io::fmt_string("( I5 )", whole));
    } else {
      // I5 pads on the left, so in the centred text the digits of an exponent such as -2 stand
      // well right of the base.
      decade_label(x, x + 0.46f * c.width, b.bottom, e, "( I5 )", c);
    }
    x_tick(x, b);
  }
  grf::g_flush();
}

void print_yaxis_log(int lowest, int highest, int size) {
  if (highest <= lowest) return;
  grf::PlotState& p = plot_state();
  p.y_low = static_cast<float>(lowest);
  p.y_high = static_cast<float>(highest);
  const TextCell c = start_axis(size);
  const FrameBox b = plot_frame_box();
  const float dy = b.height() / static_cast<float>(highest - lowest);
  const std::string ten = io::fmt_string("( I2 )", 10);
  for (int i = 0; i <= highest - lowest; ++i) {
    const int e = lowest + i;
    const float y = b.bottom + static_cast<float>(i) * dy + 0.3f * c.height;
    const float exponent_y = y + 0.6f * c.height;
    // With no negative exponent two columns are enough. I3 adds one for the minus sign: -10 fills
    // the field, while -9 has a leading blank and is centred half a width further left.
    if (lowest >= 0) {
      grf::g_text(b.left - 3.1f * c.width, y, ten);
      grf::g_text(b.left - 2.0f * c.width, exponent_y, io::fmt_string("( I2 )", e));
    } else {
      grf::g_text(b.left - 3.6f * c.width, y, ten);
      const float exponent_x = b.left - (e < -9 ? 2.0f : 2.5f) * c.width;
      grf::g_text(exponent_x, exponent_y, io::fmt_string("( I3 )", e));
    }
  }
  grf::g_flush();
}

}  // namespace quelm::model
