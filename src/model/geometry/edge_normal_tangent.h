// Normal and tangential parts of a vector with respect to a segment, in the cartesian or in the
// polar metric.
#pragma once

#include <cmath>

namespace quelm::model {

// The parts of (f1, f2) with respect to the direction (d1, e2), in the precision of T (the
// element tables hold 4-byte reals, the script side computes in double): L = sqrt(e2^2 + d1^2),
// normal = (e2 f1 - d1 f2) / L, tangential = (d1 f1 + e2 f2) / L; both 0 when L is 1e-6 or less.
template <class T>
void edge_parts(T d1, T e2, T f1, T f2, T& normal, T& tangential) {
  const T len = std::sqrt(e2 * e2 + d1 * d1);
  if (len <= static_cast<T>(1e-6)) {
    normal = T(0);
    tangential = T(0);
    return;
  }
  normal = (e2 * f1 - d1 * f2) / len;
  tangential = (d1 * f1 + e2 * f2) / len;
}

// The parts of (f1, f2) with respect to the segment p1 -> p2 (d1, d2 its coordinate
// differences). Polar models (coordinate code 2, points as (r, phi)), with r the first
// coordinate of p3: L = sqrt((r d2)^2 + d1^2), normal = (r d2 f1 - d1 f2) / L, tangential =
// (d1 f1 + r d2 f2) / L; otherwise L = sqrt(d1^2 + d2^2), normal = (d2 f1 - d1 f2) / L,
// tangential = (d1 f1 + d2 f2) / L. Both are 0 when L is 1e-6 or less.
void edge_normal_tangent(const float* p1, const float* p2, const float* p3, float f1, float f2,
                         float& normal, float& tangential, int coord_system);
// The same in the model's coordinate system.
void edge_normal_tangent(const float* p1, const float* p2, const float* p3, float f1, float f2,
                         float& normal, float& tangential);

}  // namespace quelm::model
