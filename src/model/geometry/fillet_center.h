// Rounding the corner between two straight segments of a template's key-point list.
#pragma once

#include <span>

namespace quelm::model {

// With the segments S1 from point q + 1 to q + 2 and S2 from q + 3 to q + 4 of the key-point
// lists (points counted from 1: point k is x[k - 1], y[k - 1]), finds the centre of the circle
// of radius d that touches both, on their left (side non-zero) or right (side 0): the crossing
// of the two offset segments. Only when it lies on both: (xc, yc) at place m (from 1) gets the
// centre, and points q + 2 and q + 3 move to the touching points. Radius 0 does nothing.
// Returns 0 when the corner was rounded, else 1.
int calc_fillet_center(std::span<float> x, std::span<float> y, float d, int q, std::span<float> xc,
                       std::span<float> yc, int m, int side);

}  // namespace quelm::model
