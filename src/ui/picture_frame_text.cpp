#include "ui/picture_frame_text.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "base/text_helpers.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"

namespace quelm::ui {
namespace {
constexpr float kFrameInset = 0.02f;   // of the window's width and height
constexpr float kTextLines = 60.0f;    // text height: a sixtieth of the window
constexpr float kLineSpacing = 4.0f;   // normalised sixtieths from one line to the next
}  // namespace

void draw_window_frame() {
  const grf::ViewState& view = grf::view();
  int colour = grf::colour_var(grf::kColourOverview);
  if (colour == 7 && view.background_colour == 7) colour = 8;
  grf::g_color(colour);
  const grf::Window& w = grf::grf_state().zoom_window;
  const float gx = kFrameInset * (w[1] - w[0]);
  const float gy = kFrameInset * (w[3] - w[2]);
  const std::array<float, 4> xs = {w[0] + gx, w[1] - gx, w[1] - gx, w[0] + gx};
  const std::array<float, 4> ys = {w[2] + gy, w[2] + gy, w[3] - gy, w[3] - gy};
  grf::g_move(xs[0], ys[0]);
  for (std::size_t i = 1; i <= xs.size(); ++i) grf::g_draw(xs[i % xs.size()], ys[i % ys.size()]);
  grf::g_flush();
}

void draw_text_block(float& x, float& y) {
  const grf::ViewState& view = grf::view();
  if (view.graphics_on == 0) return;
  float xmin = 0.0f, xmax = 0.0f, ymin = 0.0f, ymax = 0.0f;
  grf::g_get_window(xmin, xmax, ymin, ymax);
  grf::g_textattr((xmax - xmin) / kTextLines, (ymax - ymin) / kTextLines, 1, 2);
  grf::g_color(grf::colour_var(grf::kColourPictureText));
  float xn = 0.0f, yn = 0.0f;
  grf::g_window_to_norm(x, y, xn, yn);
  yn -= 1.0f / kTextLines;  // the line's middle half a text height below the corner
  for (int i = 0; i < grf::kPictureTextLines; ++i) {
    const float line_yn = yn - static_cast<float>(i) * kLineSpacing / kTextLines;
    grf::g_norm_to_window(xn, line_yn, x, y);
    const std::string_view line =
        trimmed(first_chars(view.picture_text[static_cast<std::size_t>(i)], grf::kPictureTextLength));
    if (!line.empty()) grf::g_text(x, y, line);
  }
  grf::g_flush();
}

}  // namespace quelm::ui
