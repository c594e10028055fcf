// Scaling of a meshed range: the nodes inside a range polygon scaled in place with their mesh
// and node chains, undone when the scaled mesh is not sound.
#pragma once

#include <span>

namespace quelm::model {

// Status of a scaling that turned an element over or made chains cross: the model is as it
// was at the call.
inline constexpr int kScaleRefused = 51;

// `scale_ndchn_mesh`: scales the nodes strictly inside the polygon of the first n_range points
// of (range_x, range_y) (cartesian metres, closed implicitly; 0 points: nothing): in cartesian
// and r-z models x by factor1 and y by factor2 about the origin; in polar models the radius by
// factor1 and the angle by factor2 about the reference angle (the smallest polar angle of the
// nodes inside when it is negative, else 0). Then every element is checked and the node
// chains are tested for crossings; either fault puts the model back as it was, with `result`
// 0 and status 51. Status 0 on success (`result` untouched).
void scale_ndchn_mesh(int n_range, std::span<const float> range_x, std::span<const float> range_y,
                      float factor1, float factor2, float& result, int& status);

}  // namespace quelm::model
