/*
 * Shifts both segments sideways by the radius, crosses the shifted copies to get the centre, and
 * takes the touching points from dist_pnt_line. Each stage is also drawn as it is computed, so a
 * call that returns 1 may already have left marks in the sketch. The point lists are written only
 * after the crossing has succeeded.
 */
#include "model/geometry/fillet_center.h"

#include <array>
#include <cmath>

#include "model/geometry/coord_helpers.h"
#include "model/geometry/intersect_lines.h"
#include "model/draw/model_drawing.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/sketch_lines.h"

namespace quelm::model {

int calc_fillet_center(std::span<float> x, std::span<float> y, float d, int q, std::span<float> xc,
                       std::span<float> yc, int m, int side) {
  if (d == 0.0f) return 1;
  auto at = [](int k) { return static_cast<std::size_t>(k - 1); };
  // Point q takes no part in the construction, but the marker loop below draws it, so q itself
  // must be a valid place.
  if (q < 1 || at(q + 4) >= x.size() || at(q + 4) >= y.size() || m < 1 || at(m) >= xc.size() ||
      at(m) >= yc.size()) {
    return 1;
  }
  const float sigma = side != 0 ? 1.0f : -1.0f;
  const float a1 = std::atan2(y[at(q + 2)] - y[at(q + 1)], x[at(q + 2)] - x[at(q + 1)]);
  const float a2 = std::atan2(y[at(q + 4)] - y[at(q + 3)], x[at(q + 4)] - x[at(q + 3)]);
  for (int k = q; k <= q + 4; ++k) model::draw_symbol(x[at(k)], y[at(k)], 2, 3);
  std::array<float, 4> ox{}, oy{};
  for (int k = 0; k < 4; ++k) {
    const float a = k < 2 ? a1 : a2;
    const auto u = static_cast<std::size_t>(k);
    // (-sin a, cos a) is the unit normal to the left of direction a: with a = 0, d = 1 and sigma =
    // 1 the point moves up by 1.
    ox[u] = x[at(q + 1 + k)] - sigma * d * std::sin(a);
    oy[u] = y[at(q + 1 + k)] + sigma * d * std::cos(a);
    model::draw_symbol(ox[u], oy[u], k < 2 ? 6 : 5, 3);
  }
  // Construction lines are shown, never captured with the contour.
  model::draw_line_col(ox[0], oy[0], ox[1], oy[1], 6);
  model::draw_line_col(ox[2], oy[2], ox[3], oy[3], 6);
  double cx, cy;
  if (intersect_lines_d(ox[0], ox[1], oy[0], oy[1], ox[2], ox[3], oy[2], oy[3], cx, cy) != 2) {
    return 1;
  }
  xc[at(m)] = static_cast<float>(cx);
  yc[at(m)] = static_cast<float>(cy);
  const std::array<float, 2> centre{xc[at(m)], yc[at(m)]};
  model::draw_symbol(centre[0], centre[1], 3, 3);
  for (int k : {q + 1, q + 3}) {
    float d2;
    std::array<float, 2> f{};
    dist_pnt_line({x[at(k)], y[at(k)]}, {x[at(k + 1)], y[at(k + 1)]}, centre, d2, f);
    // Each pass moves a point of its own segment only, so the second pass still measures the
    // unchanged S2.
    const int moved = k == q + 1 ? q + 2 : q + 3;
    x[at(moved)] = f[0];
    y[at(moved)] = f[1];
    model::draw_symbol(f[0], f[1], 8, 3);
  }
  return 0;
}

}  // namespace quelm::model
