#include "model/draw/direction_symbol.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "base/numbers.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/db/point_search.h"
#include "model/draw/draw_primitives.h"

namespace quelm::model {

namespace {

constexpr int kCirclePoints = 36;      // corners of the polygon that stands for a circle
constexpr double kRadiusFactor = 0.0033;  // of (0.8 x width + height) of the model view
constexpr double kDotFactor = 0.4;        // radius of the dot, of the symbol's radius
constexpr float kTextFraction = 0.025f;   // text size, of the current window
constexpr int kSymbolLineWidth = 18000;
constexpr int kSymbolColour = 8;

using Ring = std::array<float, kCirclePoints>;

// The corners of a circle of radius r about (x, y), counter-clockwise from angle 0.
void circle_corners(double x, double y, double r, Ring& xs, Ring& ys) {
  for (int i = 0; i < kCirclePoints; ++i) {
    const double a = kTwoPiDouble * i / kCirclePoints;
    const auto u = static_cast<std::size_t>(i);
    xs[u] = static_cast<float>(x + r * std::cos(a));
    ys[u] = static_cast<float>(y + r * std::sin(a));
  }
}

}  // namespace

void draw_dir_symbol(float x, float y, int direction, int colour) {
  if (grf::view().graphics_on == 0) return;
  const int c = grf::fill_colour(colour);
  grf::g_color(c);
  float tolerance = 0, width = 0, height = 0;
  get_pick_tolerance(tolerance, width, height);
  const double r = (static_cast<double>(width) + height) * kRadiusFactor;
  grf::g_lwidth(kSymbolLineWidth);
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  grf::g_get_window(xmin, xmax, ymin, ymax);
  grf::g_textattr(kTextFraction * (xmax - xmin), kTextFraction * (ymax - ymin), 1, 2);
  // The symbol itself is black, so that it reads on every region colour.
  grf::g_color(kSymbolColour);

  Ring xs{}, ys{};
  circle_corners(x, y, r, xs, ys);
  grf::g_move(xs[0], ys[0]);
  for (std::size_t i = 1; i < xs.size(); ++i) grf::g_draw(xs[i], ys[i]);
  grf::g_draw(xs[0], ys[0]);

  if (direction == 1) {
    const auto rf = static_cast<float>(r);
    grf::g_move(x - rf, y);
    grf::g_draw(x + rf, y);
    grf::g_move(x, y - rf);
    grf::g_draw(x, y + rf);
  } else if (direction == -1) {
    circle_corners(x, y, kDotFactor * r, xs, ys);
    grf::g_polygattr(1, 1, kSymbolColour, kSymbolColour);
    grf::g_fill_polygone(xs.data(), ys.data(), kCirclePoints);
  }
  grf::g_lwidth(0);
  grf::g_flush();
}

}  // namespace quelm::model
