// Plot number, harmonic caption, program stamp and documentation block.
#include "model/diagram/diagram_annotations.h"

#include <ctime>
#include <string>

#include "base/control_state.h"
#include "base/file_names.h"
#include "base/program_state.h"
#include "base/startup_state.h"
#include "base/text_helpers.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/diagram/diagram_frame.h"
#include "model/draw/draw_primitives.h"

namespace quelm::model {

namespace {

constexpr int kAnnotationRed = 1, kAnnotationBlack = 8;
constexpr int kAnnotationLeft = 1, kAnnotationCentre = 2, kAnnotationMiddle = 2;
constexpr float kSixtieths = 60.0f;
constexpr std::size_t kRunDateLength = 10;

// The hour and minute of the local time of day.
void time_of_day(int& hour, int& minute) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // The result goes into the local struct, not into the static buffer that `localtime` shares
  // between callers.
  localtime_r(&now, &local);
  hour = local.tm_hour;
  minute = local.tm_min;
}

// The problem kind of the stamp.
std::string_view problem_kind() {
  const ControlState& c = control();
  switch (field_problem_type(c)) {
    case kProblemMagnetostatic:
    case kProblemElectrostatic: return "DC";
    // Only this kind looks at the frequency: at exactly 0 the problem is stamped as a static one.
    case kProblemMagnetodynamic: return c.field_freq != 0.0f ? "AC" : "DC";
    case kProblemTransient: return "TS";
    case kProblemMechanical: return "ME";
    case kProblemThermal: return "TH";
    default: return "  ";
  }
}

// The model file name without its extension (the whole name when it has none).
std::string model_file_stem() {
  const std::string name(trimmed(state().io.file_units->model_file_name));
  const std::string stem = file_get_ext(name, 1);
  return stem.empty() ? name : stem;
}

}  // namespace

void print_plotnumber(int number, int size_mode) {
  const float s = enlarge_text_size(size_mode == 1 ? 0.15f : 0.08f);
  // The offsets below are in characters, so they grow with the text. Mode 1 has s = 0.21 and c =
  // 0.4, which centres the text 0.126 frame widths left of and 0.084 frame heights below the
  // corner; other modes have s = 0.112 and c = 1.5, giving 0.252 and 0.168.
  const float c = size_mode == 1 ? 0.4f : 1.5f;
  // Two digits are what the I2 field holds; other numbers leave before any text attribute or
  // colour is changed.
  if (number < 0 || number > 99) return;
  const FrameBox b = plot_frame_box();
  const float cw = b.width() * s, ch = b.height() * s;
  grf::g_textattr(cw, ch, kAnnotationCentre, kAnnotationMiddle);
  grf::g_color(plot_state().plot_colour);
  grf::g_text(b.right - 1.5f * c * cw, b.top - c * ch, io::fmt_string("( I2 )", number));
  grf::g_flush();
}

void print_harm_number(int first_order, int last_order) {
  // One positive order is enough to draw: 0 and 5 still give a caption with both numbers.
  if (first_order <= 0 && last_order <= 0) return;
  const FrameBox b = plot_frame_box();
  const float cw = 0.06f * b.width(), ch = 0.06f * b.height();
  grf::g_textattr(cw, ch, kAnnotationCentre, kAnnotationMiddle);
  grf::g_color(plot_state().plot_colour);
  // 15 characters of 0.06 frame heights put the caption 0.9 of the height below the top, a tenth
  // above the bottom edge.
  const float y = b.top - 15.0f * ch;
  const std::string first = io::fmt_string("( I3 )", first_order);
  const std::string last = io::fmt_string("( I3 )", last_order);
  if (first_order == last_order) {
    grf::g_text(b.right - 11.0f * cw, y, "Harm. No:");
    grf::g_text(b.right - 3.0f * cw, y, first);
  } else {
    // Each piece is centred on its own point, measured in character widths from the right edge, so
    // the label, both numbers and the dash have to be moved together when the text size changes.
    grf::g_text(b.right - 13.0f * cw, y, "Harm.");
    grf::g_text(b.right - 7.3f * cw, y, first);
    grf::g_text(b.right - 4.8f * cw, y, "-");
    grf::g_text(b.right - 2.5f * cw, y, last);
  }
  grf::g_flush();
}

void draw_program_stamp(float x, float y) {
  grf::g_color(grf::view().background_colour == kAnnotationRed ? kAnnotationBlack : kAnnotationRed);
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  grf::g_get_window(x0, x1, y0, y1);
  constexpr float kStampSize = 1.5f / kSixtieths;
  // Width and height scale with their own window extents, each 1.5/60 = 0.025 of it; a window from
  // -1 to 1 in y gives characters 0.05 high.
  grf::g_textattr((x1 - x0) * kStampSize, (y1 - y0) * kStampSize, kAnnotationLeft,
                  kAnnotationMiddle);
  float wx = 0, wy = 0;
  // The caller's point is relative to the window, while `g_text` takes window coordinates, so it
  // is converted first and keeps its place whatever window is set.
  grf::g_norm_to_window(x, y, wx, wy);
  grf::g_text(wx, wy, "QUELM - " + std::string(problem_kind()));
  grf::g_flush();
}

void draw_fem_docu(float size, std::string_view text, float y) {
  if (grf::view().graphics_on == 0) return;
  int hour = 0, minute = 0;
  time_of_day(hour, minute);
  const std::string date = blank_pad(state().base.startup->run_date_text, kRunDateLength);
  // Under the Fortran I2 rule a one-digit number is padded with a blank, not a zero: five past
  // nine stands as " 9: 5".
  const std::string line = date + "/" + io::fmt_string("( I2 )", hour) + ":" +
                           io::fmt_string("( I2 )", minute) + "   " + model_file_stem();
  // The header gives `size` in thirtieths of the window height; doubling turns it into sixtieths,
  // so size 1 is passed on as 2.
  const float f = 2.0f * size;
  float wx = 0, wy = 0;
  grf::g_norm_to_window(-0.9f, y - 0.1f, wx, wy);
  draw_text(wx, wy, line, f, kAnnotationRed, kAnnotationLeft, kAnnotationMiddle);
  if (!trimmed(text).empty()) {
    // The caller's text lies 0.06 normalised units above the date line; when it is blank, the date
    // line keeps its lower position.
    grf::g_norm_to_window(-0.9f, y - 0.04f, wx, wy);
    draw_text(wx, wy, text, f, kAnnotationRed, kAnnotationLeft, kAnnotationMiddle);
  }
}

}  // namespace quelm::model
