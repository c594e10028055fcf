/*
 * Fills the inner points of a chain by linear interpolation, either of x and y or of radius and
 * angle, and derives the other pair from the result. The end points are inputs and are not written
 * to the outputs.
 */
#include "model/chains/ndchn_interp.h"

#include <cmath>
#include <cstddef>

#include "base/errors.h"
#include "model/geometry/angle_turns.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::model {

void interp_ndchn_points(int mode, const std::array<float, 2>& ex, const std::array<float, 2>& ey,
                         std::span<float> x, std::span<float> y, std::span<float> r,
                         std::span<float> phi, int n) {
  if (n <= 0) return;
  const auto count = static_cast<std::size_t>(n);
  if (x.size() < count || y.size() < count || r.size() < count || phi.size() < count) {
    QUELM_THROW(IllegalArgumentException,
                "interp_ndchn_points: output arrays shorter than the point count");
  }
  // n inner points divide the way into n + 1 steps: between x = 0 and x = 4, n = 3 gives 1, 2 and
  // 3.
  const float steps = static_cast<float>(n + 1);
  if (mode >= 0) {
    const float dx = (ex[1] - ex[0]) / steps;
    const float dy = (ey[1] - ey[0]) / steps;
    for (std::size_t k = 0; k < count; ++k) {
      const float kf = static_cast<float>(k + 1);
      x[k] = ex[0] + kf * dx;
      y[k] = ey[0] + kf * dy;
      cart_to_pol(x[k], y[k], r[k], phi[k]);
    }
    return;
  }
  std::array<float, 2> er{};
  std::array<float, 2> ephi{};
  cart_to_pol(ex[0], ey[0], er[0], ephi[0]);
  cart_to_pol(ex[1], ey[1], er[1], ephi[1]);
  // Ends at 170 and -170 degrees lie 20 degrees apart, but their plain difference is 340; without
  // a common branch the points would run the long way round.
  unwrap_angles(ephi);
  const float dr = (er[1] - er[0]) / steps;
  const float dphi = (ephi[1] - ephi[0]) / steps;
  for (std::size_t k = 0; k < count; ++k) {
    const float kf = static_cast<float>(k + 1);
    r[k] = er[0] + kf * dr;
    phi[k] = ephi[0] + kf * dphi;
    x[k] = r[k] * std::cos(phi[k]);
    y[k] = r[k] * std::sin(phi[k]);
  }
}

}  // namespace quelm::model
