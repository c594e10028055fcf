/*
 * Fits a set of vectors into a fixed window and draws them as labelled arrows. One pass finds
 * their common extent, the next scales the caller's arrays in place and sums the end points for
 * the centring shift, and the last builds an arrow along the x axis, turns it by direction(),
 * moves it to its start and labels it where label_anchor() says. Window and viewport are put back
 * even when no arrow was drawn.
 */
#include "model/diagram/phasor_diagram.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "base/numbers.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/diagram/diagram_frame.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"

namespace quelm::model {

namespace phasor_diagram {
namespace {

// Window units, applied after scaling, so long and short arrows get heads of the same size.
constexpr float kHead = 0.05f, kHalfHead = 0.01f, kShortest = 0.01f;
constexpr float kLabelSize = 0.4f;

// The direction of (dx, dy): straight up or down, left or right when a component vanishes.
float direction(float dx, float dy) {
  // dx is tested first, so a vector with both components zero counts as pointing up.
  if (std::fabs(dx) < 1e-20f) return dy >= 0.0f ? kHalfPi : -kHalfPi;
  if (std::fabs(dy) < 1e-20f) return dx >= 0.0f ? 0.0f : kPi;
  return std::atan2(dy, dx);
}

// The label anchor of vector i (1-based) from its tip, with the fixed corrections of the first
// six.
void label_anchor(int i, float tip_x, float tip_y, float dx, float dy, float& x, float& y) {
  x = tip_x + 0.1f;
  y = tip_y;
  switch (i) {
    case 2: y += 0.05f; break;
    case 3: x = tip_x + 0.15f; y += 0.05f; break;
    case 4:
      // A vertical fourth vector (dx of 0) matches neither test and keeps the offset of 0.1.
      if (dx > 0.0f) x = tip_x + 0.35f;
      if (dx < 0.0f) x = tip_x - 0.1f;
      break;
    case 5: x = tip_x - 0.08f; break;
    case 6:
      if (dx == 0.0f && dy > 0.0f) {
        x = tip_x + 0.3f;
        y -= 0.1f;
      }
      break;
    default: break;
  }
}

}  // namespace
}  // namespace phasor_diagram

void draw_phasor_diagram(std::span<float> xs, std::span<float> xe, std::span<float> ys,
                         std::span<float> ye, int n, std::span<const std::string> labels,
                         std::span<const int> colours) {
  using namespace phasor_diagram;
  if (grf::view().graphics_on == 0) return;
  const int held = static_cast<int>(std::min({xs.size(), xe.size(), ys.size(), ye.size()}));
  n = std::min(n, held);
  redraw_pictures_plain();
  float window[4], viewport[4];
  grf::g_get_window(window[0], window[1], window[2], window[3]);
  grf::g_get_viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  grf::g_window(-1.0f, 1.5f, -1.0f, 1.0f);
  grf::g_viewport(-1.0f, 1.5f, -1.0f, 1.0f);
  grf::g_polygattr(1, 1, 7, 7);

  // The range of all vectors, the first three always among them.
  float x_max = -1e20f, x_min = 1e20f, y_max = -1e20f, y_min = 1e20f;
  // With n = 2 and six entries held, vector 3 still widens the range, though it is neither scaled
  // nor drawn.
  for (int k = 0; k < std::min(std::max(n, 3), held); ++k) {
    const auto i = static_cast<std::size_t>(k);
    x_max = std::max({x_max, xs[i], xe[i]});
    x_min = std::min({x_min, xs[i], xe[i]});
    y_max = std::max({y_max, ys[i], ye[i]});
    y_min = std::min({y_min, ys[i], ye[i]});
  }
  const float ey = y_max - y_min, ex = x_max - x_min;
  // The test of n protects the division by 2 * n below: with empty arrays the extremes keep their
  // start values, and the height test alone would pass.
  if (std::fabs(ey) > 1e-6f && n > 0) {
    float f = 1.0f / std::fabs(ey);
    if (y_min >= 0.0f && std::fabs(ex) <= 0.5f) f *= 1.5f;
    // A set wider than high replaces the factor, including the 1.5 above, while the 1.2 below
    // applies either way. With ex = 2, ey = 1 and y_min = -0.5, f goes from 1 to 0.5 to 0.6 and q
    // is 0.48, so the drawing is 0.96 wide.
    if (std::fabs(ex) > std::fabs(ey)) f = 1.0f / std::fabs(ex);
    if (y_min < 0.0f) f *= 1.2f;
    const float q = 0.8f * f;
    float sum_x = 0.0f, sum_y = 0.0f;
    for (int k = 0; k < n; ++k) {
      const auto i = static_cast<std::size_t>(k);
      xs[i] *= q;
      xe[i] *= q;
      ys[i] *= q;
      ye[i] *= q;
      sum_x += xs[i] + xe[i];
      sum_y += ys[i] + ye[i];
    }
    // Moves the mean of the 2 * n scaled end points to (0.4, 0.2) before the corrections: one
    // vector from (0, 0) to (0, 0.8) is shifted by (0.4, -0.2).
    float shift_x = 0.4f - sum_x / static_cast<float>(2 * n);
    float shift_y = 0.2f - sum_y / static_cast<float>(2 * n);
    if (y_min < 0.0f) shift_y += 0.05f;
    if (x_min < 0.0f) {
      shift_x += 0.05f;
      if (y_min >= 0.0f) shift_x += 0.25f;
    }

    grf::g_lwidth(kCurveLine);
    for (int k = 0; k < n; ++k) {
      const auto i = static_cast<std::size_t>(k);
      const float dx = xe[i] - xs[i], dy = ye[i] - ys[i];
      const float r = std::sqrt(dx * dx + dy * dy);
      if (r <= kShortest) continue;
      const float a = direction(dx, dy), ca = std::cos(a), sa = std::sin(a);
      const float x0 = xs[i] + shift_x, y0 = ys[i] + shift_y;
      // One pen stroke: the shaft, one side of the head, the tip, the other side and back to the
      // shaft. Point 3 must stay the tip, since the label is placed from it.
      const std::array<std::array<float, 2>, 6> arrow = {{{0.0f, 0.0f},
                                                          {r - kHead, 0.0f},
                                                          {r - kHead, kHalfHead},
                                                          {r, 0.0f},
                                                          {r - kHead, -kHalfHead},
                                                          {r - kHead, 0.0f}}};
      std::array<float, 6> px{}, py{};
      for (std::size_t p = 0; p < arrow.size(); ++p) {
        px[p] = arrow[p][0] * ca - arrow[p][1] * sa + x0;
        py[p] = arrow[p][0] * sa + arrow[p][1] * ca + y0;
      }
      const int colour = i < colours.size() ? std::abs(colours[i]) : 1;
      grf::g_color(colour);
      grf::g_move(px[0], py[0]);
      for (std::size_t p = 1; p < px.size(); ++p) grf::g_draw(px[p], py[p]);
      grf::g_flush();
      float lx = 0, ly = 0;
      label_anchor(k + 1, px[3], py[3], dx, dy, lx, ly);
      if (i < labels.size()) draw_text(lx, ly, labels[i], kLabelSize, colour, 3, 2);
      grf::g_flush();
    }
    grf::g_lwidth(0);
  }
  grf::g_viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  grf::g_window(window[0], window[1], window[2], window[3]);
}

}  // namespace quelm::model
