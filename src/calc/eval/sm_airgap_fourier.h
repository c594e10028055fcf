// The harmonics of the turbogenerator air-gap curve: the exact Fourier integrals of the
// piecewise-linear curve through its points, in 4-byte arithmetic.
#pragma once

#include <array>
#include <span>

namespace quelm::calc {

// `calc_four_coeff_sm`: orders 1..N of curve c (1 or 2) of the two-curve arrays x, y (point i
// of curve c at 2 (start + i - 1) + c - 1), points start + 1 .. start + n; a[k - 1], b[k - 1]
// the cosine and sine terms of order k. modes[c - 1] 0: the period is the last abscissa T;
// otherwise T is half of an antiperiodic period 2 T: the mean is 0 and only odd orders occur.
// Every order computed is cleared first (a and b at least N + 1 entries; nothing is written
// beyond them). T <= 1e-6 gives zero coefficients and mean 0.
void calc_four_coeff_sm(int n, int c, int start, int orders, const std::array<int, 2>& modes,
                        std::span<const float> x, std::span<const float> y, float& mean,
                        std::span<float> a, std::span<float> b, float& period);

}  // namespace quelm::calc
