// Node chains through a list of key points, the way the templates lay their contours.
#pragma once

#include <span>

namespace quelm::model {

// `def_nc_points`: builds the contour through the n key points (2 .. 20,000), first and second
// coordinates c1, c2: |mode| 2 = polar (r, phi in rad), else x and y; a negative mode never
// stores arcs. The first two key points may be snapped onto existing chains (moved in place).
// status: 1 = a store failed; 2 and 3 = a point was snapped (no failure).
void def_nc_points(int n, std::span<float> c1, std::span<float> c2, int mode, int& status);

// `def_nc_points_mirror`: the chain through the n polar points (mode 2), then its mirror image:
// every angle v becomes a + 2b - v (written back into c2); nothing for n < 2.
void def_nc_points_mirror(int n, std::span<float> c1, std::span<float> c2, float a, float b);

}  // namespace quelm::model
