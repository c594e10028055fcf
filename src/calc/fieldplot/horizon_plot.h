// The hidden-line drawing of a surface z = f(x, y) on a regular grid by the floating horizon:
// the mesh lines are drawn from the front to the back, and a piece of line is visible only
// where it lies above the highest (upper horizon) or below the lowest (lower horizon) point
// drawn so far in its screen column. Pieces seen from above are drawn in the upper-side
// colour, pieces below the lower horizon (the underside) in the under-side colour. Plot units:
// a square of 500 x 500 that becomes the window.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace quelm::calc {

inline constexpr int kPlot3dGridMax = 300;  // grid points per direction (leading dimension)

// `plot3d_colours`.
struct Plot3dColours {
  int upper = 3, under = 1;
};

// `interval`: phi becomes -phi reduced into [0, 360); the sector 1 ([315, 360) and [0, 45)),
// 2 ([45, 135)), 3 ([135, 225)) or 4 ([225, 315)).
[[nodiscard]] int interval(float& phi);

// The 5-character label of a 3-D quantity 1 .. 13 (blank for any other).
std::string_view plot3d_label(int quantity);

// The horizons of one drawing, by screen column -1000 .. 1000.
struct Horizons {
  std::array<float, 2001> lower{}, upper{};
  void reset(float upper_start);
  float& low(float x);
  float& up(float x);
};

// `horizont_alg`: draws the grid z (z(i, j) at z[(j - 1) * 300 + i - 1], ni x nj points) with
// height scale s, offset o of the z direction, width w and depth h (plot units), seen from
// azimuth phi (degrees, handed back as the reduced phi~) and elevation theta, with the axes and
// the quantity's label. A grid of fewer than 2 points a direction gets the axes only.
void horizont_alg(float s, float o, float w, float h, int ni, int nj, std::span<const float> z,
                  float& phi, float theta, int quantity, const Plot3dColours& colours);

// One segment against the horizons (X1 <= X2 after ordering); `update` widens them by what is
// drawn (`horizont_seg`), else they stay (`horizont_seg_draw`). For the tests of the hidden
// lines with horizons of their own.
void horizont_segment(float x1, float y1, float x2, float y2, Horizons& hz, bool update,
                      const Plot3dColours& colours);

}  // namespace quelm::calc
