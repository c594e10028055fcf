/*
 * Turns a segment into two legs for edge_parts; the shorter overload only adds the coordinate code
 * from control().
 */
#include "model/geometry/edge_normal_tangent.h"

#include "base/control_state.h"

namespace quelm::model {

void edge_normal_tangent(const float* p1, const float* p2, const float* p3, float f1, float f2,
                         float& normal, float& tangential, int coord_system) {
  const float d1 = p2[0] - p1[0];
  const float d2 = p2[1] - p1[1];
  // An angle step becomes a length here: r = 2 and d2 = 0.5 give a leg of 1.
  const float e2 = coord_system == 2 ? p3[0] * d2 : d2;
  edge_parts(d1, e2, f1, f2, normal, tangential);
}

void edge_normal_tangent(const float* p1, const float* p2, const float* p3, float f1, float f2,
                         float& normal, float& tangential) {
  edge_normal_tangent(p1, p2, p3, f1, f2, normal, tangential, control().coord_system);
}

}  // namespace quelm::model
