// Evenly spaced inner points between the two ends of a node chain, on the straight line or
// along a spiral about the origin (an arc when both ends lie on one radius).
#pragma once

#include <array>
#include <span>

namespace quelm::model {

// `interp_ndchn_points`: the n inner points k = 1 .. n between (ex[0], ey[0]) and
// (ex[1], ey[1]), k/(n + 1) of the way. `mode` >= 0: on the straight line, r and phi of each
// point from `cart_to_pol`; `mode` < 0: radius and angle of the ends (the angles on one
// branch, `unwrap_angles`) interpolated linearly, x = r cos(phi), y = r sin(phi). Single
// precision, as the chain points are stored. n <= 0 writes nothing; the outputs must hold n
// values.
void interp_ndchn_points(int mode, const std::array<float, 2>& ex, const std::array<float, 2>& ey,
                         std::span<float> x, std::span<float> y, std::span<float> r,
                         std::span<float> phi, int n);

}  // namespace quelm::model
