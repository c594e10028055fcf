// Integrals over one element by Gauss integration with the shape functions of its type.
#pragma once

namespace quelm::calc {

// integral = the integral of the real vector potential over the element, area = its area
// (m^2), for element types 1 to 7; any other type gives 0 for both. A folded element (a
// Jacobian determinant not above 0 at a point) ends the sums at that point.
void calc_ele_int_vp(int element_key, int type, float& integral, float& area);

// Mean of the cartesian coordinates of the element's nodes (at most 8); (0, 0) without nodes.
void ele_center(int element_key, float& cx, float& cy);

}  // namespace quelm::calc
