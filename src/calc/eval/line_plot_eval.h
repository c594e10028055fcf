// The field along a path through the mesh, point by point (`eval_line_plot`): the least form
// the post-processing needs, the flux density at the points where the path enters, crosses the
// middle of and leaves each element.
#pragma once

#include <array>
#include <span>
#include <vector>

namespace quelm::calc {

// Per evaluated point j: its position along the path (the arc length from the path's first
// point to the nearest point of the path, m) and
// five results: |B|, two words not used here (0), and the two flux-density components (T; the
// model's components, radial and tangential when `polar` is 1). `count` the points evaluated
// (0 when the path crosses no element).
void eval_line_plot(int n, std::span<const float> xs, std::span<const float> ys,
                    std::vector<float>& distance, std::array<std::vector<float>, 5>& results,
                    int& count, int polar);

}  // namespace quelm::calc
