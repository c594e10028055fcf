// The winding-factor panel: eight lines of a 24-character label and a number of at most ten
// characters, in two columns near the top of the window.
#include "model/draw/winding_factor_panel.h"

#include <array>
#include <string>
#include <string_view>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/grf_primitives.h"
#include "model/draw/number_format.h"
#include "model/draw/text_bar.h"

namespace quelm::model {
namespace {

constexpr int kPanelLineWidth = 16000;
constexpr int kPanelColour = 8;
constexpr std::size_t kLineLength = 40;
constexpr std::size_t kNumberChars = 10;
constexpr int kLinearSkewAbove = 99;  // more steps than this are a continuous skew

struct PanelLine {
  float xn, yn;  // normalised position of the line's left end
  std::string_view label;
  float value;
};

std::string panel_text(const PanelLine& line) {
  return blank_pad(std::string(line.label) + std::string(first_chars(print_zahl(line.value), kNumberChars)),
                   kLineLength);
}

}  // namespace

void draw_wdg_factor_table(float skew_angle, int& skew_steps, int harmonic, int slots,
                           int coil_sides, float winding_factor, float skew_factor) {
  grf::g_lwidth(kPanelLineWidth);
  grf::g_color(kPanelColour);
  float xmin = 0.0f, xmax = 0.0f, ymin = 0.0f, ymax = 0.0f;
  grf::g_get_window(xmin, xmax, ymin, ymax);
  grf::g_textattr(char_width(0.6f * (xmax - xmin) / 60.0f),
                  char_width(0.6f * (ymax - ymin) / 60.0f), 1, 2);

  if (skew_steps == 1) skew_steps = 0;  // one step is no stepping: shown, and kept, as 0
  const float poles = 2.0f * static_cast<float>(state().base.machine->num_pol_pair);
  const std::array<PanelLine, 8> lines = {{
      {-0.8f, 0.9f, "Number of poles      :  ", poles},
      {-0.8f, 0.85f, "Harmonic order       :  ", static_cast<float>(harmonic)},
      {-0.8f, 0.8f, "Skew angle [Deg]     :  ", skew_angle},
      {-0.8f, 0.75f, "No of skew steps     :  ", static_cast<float>(skew_steps)},
      {-0.2f, 0.9f, "Number of slots      :  ", static_cast<float>(slots)},
      {-0.2f, 0.85f, "Number slots sides   :  ", static_cast<float>(coil_sides)},
      {-0.2f, 0.8f, "Total Windings factor:  ", winding_factor},
      {-0.2f, 0.75f, "Skew Windings factor:   ", skew_factor},
  }};
  constexpr std::size_t kSkewStepsLine = 3;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string text = i == kSkewStepsLine && skew_steps > kLinearSkewAbove
                                 ? blank_pad("linear skew", kLineLength)
                                 : panel_text(lines[i]);
    float x = 0.0f, y = 0.0f;
    grf::g_norm_to_window(lines[i].xn, lines[i].yn, x, y);
    grf::g_text(x, y, text);
  }
  grf::g_flush();
}

}  // namespace quelm::model
