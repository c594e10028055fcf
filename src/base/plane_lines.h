// The foot of the perpendicular from a point onto a straight line, shared by the model geometry
// and the graphics kernel's mirroring.
#pragma once

#include <array>

namespace quelm {

// Squared distance of P from the infinite line through A and B, and the foot F; when A and B
// coincide (|AB|^2 at most 1e-25) F is A. Computed in double precision.
void dist_pnt_line(const std::array<float, 2>& a, const std::array<float, 2>& b,
                   const std::array<float, 2>& p, float& d2, std::array<float, 2>& f);

}  // namespace quelm
