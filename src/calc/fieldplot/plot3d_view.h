// The model under a 3-D plot: the model and the plotted region seen in the kernel's parallel
// projection, and the needles of the edge quantities standing on it.
#pragma once

#include <array>
#include <span>

namespace quelm::calc {

// `draw_region3d`: the model in the projection of the angles (radians) about the centre of the
// region x1 .. x2, y1 .. y2, with the region's rectangle in colour 8, in a window 3 % larger
// than the region on every side. The projection is off again afterwards.
void draw_region3d(float phi, float theta, float x1, float x2, float y1, float y2);

// `draw_needles3d`: a vertical line of height values[k] * s at every point (xs[k], ys[k]),
// projected by the angles (radians) about `centre` (x, y and the height offset); in the
// under-side colour where the value is negative, else in the upper-side colour. Clipping is
// off while they are drawn.
void draw_needles3d(std::span<const float> xs, std::span<const float> ys,
                    std::span<const float> values, int n, float phi, float theta,
                    const std::array<float, 3>& centre, float s, int upper, int under);

}  // namespace quelm::calc
