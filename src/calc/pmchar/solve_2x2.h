// A 2 x 2 linear system by elimination without row exchange, for the Newton steps of the PM
// machine calculations.
#pragma once

#include <array>

namespace quelm::calc {

// `solve_2x2`: a x = b with a given column by column (a11, a21, a12, a22):
// x1 = (b1 - b2 a12 / a22) / (a11 - a21 a12 / a22), x2 = (b1 - a11 x1) / a12. False (x left as
// it was) when a pivot (a22, the reduced a11, a12) is zero or the solution is not finite.
bool solve_2x2(const std::array<double, 4>& a, const std::array<double, 2>& b,
               std::array<double, 2>& x);

}  // namespace quelm::calc
