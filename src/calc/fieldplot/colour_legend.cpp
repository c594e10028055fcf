/*
 * Draws the legend of a colour plot and chooses how its numbers are written. color_scale picks one
 * layout from the first and last level with legend_label_format, then formats each shown level
 * through legend_label. Positions are computed in normalised coordinates and converted to the
 * current window just before drawing, while text sizes are taken as fractions of that window.
 */
#include "calc/fieldplot/colour_legend.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "base/text_helpers.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"

namespace quelm::calc {

namespace {

constexpr float kBoxWidth = 0.04f;
constexpr std::size_t kLabelWidth = 10;
constexpr std::size_t kTitleWidth = 40;
constexpr std::size_t kTitleLine = 20;

// Writes a text at a normalised position.
void text_at(float xn, float yn, std::string_view text) {
  float x = 0.0f, y = 0.0f;
  grf::g_norm_to_window(xn, yn, x, y);
  grf::g_text(x, y, text);
}

}  // namespace

// The bounds are half open, so a value such as 10 falls in one range. Levels from 0 to 1.5 give
// "(F4.2)" and print as 1.50. A first level between -0.1 and 0 matches no fixed layout and ends at
// "(G10.3)".
std::string_view legend_label_format(float first, float last) {
  if (first >= 0.0f) {
    if (last >= 0.1f && last < 1.0f) return "(F5.3)";
    if (last >= 1.0f && last < 10.0f) return "(F4.2)";
    if (last >= 10.0f && last < 100.0f) return "(F5.1)";
    if (last >= 100.0f && last < 1000.0f) return "(F5.0)";
    if (last >= 1000.0f && last < 10000.0f) return "(F6.0)";
    return "(G9.3)";
  }
  if (first > -1.0f && first <= -0.1f) return "(F6.3)";
  if (first > -10.0f && first <= -1.0f) return "(F6.2)";
  if (first > -100.0f && first <= -10.0f) return "(F6.1)";
  if (first > -1000.0f && first <= -100.0f) return "(F5.0)";
  if (first > -10000.0f && first <= -1000.0f) return "(F6.0)";
  return "(G10.3)";
}

std::string legend_label(std::string_view format, float value) {
  std::string text = io::fmt_string(format, value);
  // Shorter texts are filled with blanks and longer ones cut, so the labels have equal width.
  text.resize(kLabelWidth, ' ');
  return text;
}

void color_scale(float x, float y, std::span<const float> levels, std::span<const int> colours,
                 std::string_view title) {
  const std::size_t n = std::min(levels.size(), colours.size());
  // Many levels get lower boxes to keep the column in the window: 12 boxes are 0.684 high and 26
  // are 1.04, where 0.057 each would make 1.48.
  const float h = n <= 16 ? 0.057f : 0.04f;
  const float nf = static_cast<float>(n);
  float xmin = 0.0f, xmax = 0.0f, ymin = 0.0f, ymax = 0.0f;
  grf::g_get_window(xmin, xmax, ymin, ymax);
  const int bg = grf::view().background_colour;
  const int text_colour = bg == 6 || bg == 7 || bg == 15 || bg == 16 ? 8 : 7;
  grf::g_color(text_colour);
  grf::g_textattr((xmax - xmin) * 0.021f, (ymax - ymin) * 0.0196f, 1, 2);
  // The padding also keeps the split below valid, as substr throws when its start lies beyond the
  // end of the string.
  const std::string padded = blank_pad(title, kTitleWidth);
  if (trimmed(padded).size() <= kTitleLine) {
    text_at(x - kBoxWidth, y + nf * h + h / 3.0f + h, padded);
    grf::g_flush();
  } else {
    text_at(x - kBoxWidth - h, y + nf * h + h / 3.0f + 2.0f * h, padded.substr(0, kTitleLine));
    grf::g_flush();
    text_at(x - kBoxWidth, y + nf * h + h / 3.0f, padded.substr(kTitleLine, kTitleLine));
  }
  grf::g_textattr((xmax - xmin) * 0.021f, (ymax - ymin) * 0.021f, 1, 2);
  // Without levels there is no first or last one to read, hence the empty format.
  const std::string_view format = n > 0 ? legend_label_format(levels[0], levels[n - 1]) : "";
  for (std::size_t k = 0; k < n; ++k) {
    const float yk = y + static_cast<float>(k) * h;
    const int c = colours[k];
    grf::g_polygattr(0, 1, c, grf::fill_pattern(c));
    // Five points, the first repeated to close the box.
    const std::array<float, 5> xn = {x - kBoxWidth, x, x, x - kBoxWidth, x - kBoxWidth};
    const std::array<float, 5> yn = {yk, yk, yk + h, yk + h, yk};
    std::array<float, 5> xs{}, ys{};
    for (std::size_t i = 0; i < xn.size(); ++i) grf::g_norm_to_window(xn[i], yn[i], xs[i], ys[i]);
    grf::g_fill_polygone(xs.data(), ys.data(), static_cast<int>(xs.size()));
    if (k % 2 == 0) {
      grf::g_color(text_colour);
      // The label sits at the upper edge of its box because a level is the upper bound of the
      // values painted in that colour.
      text_at(x + kBoxWidth, yk + h, legend_label(format, levels[k]));
    }
    grf::g_flush();
  }
}

}  // namespace quelm::calc
