// Local coordinates of a point in an element, for the evaluations at arbitrary points.
#pragma once

namespace quelm::calc {

// Newton's method on the element mapping x = sum N_k(u, v) x_k, y = sum N_k(u, v) y_k (the
// geometry functions of the type over its geometry nodes, at most n), from (u, v) = (0, 0):
// at most 10 steps, stopping when |du| + |dv| <= 0.01. Returns 1 (failed) for an element
// without nodes or when the Jacobian determinant falls to 1e-19 or below in magnitude; u and v
// are then not written. After 10 steps the last (u, v) come back without failure. A point
// outside the element is extrapolated.
[[nodiscard]] int interp_ele_field(int type, int n, const float* xs, const float* ys, float x, float y, float& u,
                     float& v);

}  // namespace quelm::calc
