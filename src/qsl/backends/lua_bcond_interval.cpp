/*
 * Normalises a list of points into a closed outline and sets a condition on the nodes inside it.
 * The count is cut to the shorter vector, an open outline is closed, and too short a one becomes a
 * circle.
 */
#include "qsl/backends/lua_bcond_interval.h"

#include <algorithm>
#include <cstddef>

#include "model/geometry/coord_helpers.h"
#include "model/chains/ndchn_conditions.h"

namespace quelm::qsl {

namespace {

constexpr int kCirclePoints = 181;
constexpr float kCircleStep = 0.034906585f;  // 2 degrees

// The circle about the origin through (x0, y0): 180 steps of 2 degrees, the
// last point the first one again.
void circle_through(float x0, float y0, std::vector<float>& x, std::vector<float>& y) {
  float r = 0.0f, phi = 0.0f;
  model::cart_to_pol(x0, y0, r, phi);
  x.assign(kCirclePoints, x0);
  y.assign(kCirclePoints, y0);
  // Both end entries keep the exact start point from `assign`, so the circle closes without
  // rounding error.
  for (int k = 1; k < kCirclePoints - 1; ++k) {
    const auto u = static_cast<std::size_t>(k);
    model::pol_to_cart(r, phi + static_cast<float>(k) * kCircleStep, x[u], y[u]);
  }
}

}  // namespace

void def_bcond_interval(int code, float value_1, float value_2, int& n, std::vector<float>& x,
                        std::vector<float>& y, int& mode) {
  mode = kIntervalAsGiven;
  n = std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size())});
  if (n <= 0) {
    n = 0;
    return;
  }
  x.resize(static_cast<std::size_t>(n));
  y.resize(static_cast<std::size_t>(n));
  if (x.front() != x.back() && y.front() != y.back()) {
    x.push_back(x.front());
    y.push_back(y.front());
    ++n;
    mode = kIntervalClosed;
  }
  // The count includes the closing point: three open points become four and stay a polygon, while
  // two become three and give the circle.
  if (n < 4) {
    circle_through(x.front(), y.front(), x, y);
    n = kCirclePoints;
    mode = kIntervalCircle;
  }
  model::set_bcond_interval_nodes(code, value_1, value_2, x, y);
}

}  // namespace quelm::qsl
