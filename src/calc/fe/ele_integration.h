// Integrals over one element by Gauss integration with the shape functions of its type.
#pragma once

namespace quelm::calc {

// Potential and area integrals of a stored element in the measure of the model's coordinate
// system: x-y integral = ∫ A dS, area = ∫ dS; polar (nodes as (r, phi)) integral = ∫ A r dS,
// area = ∫ r dS; r-z integral = ∫ A r dS, area = ∫ dS of the meridian section. A is the node
// potential VP_RE interpolated with the field functions of `type` (1 to 5; any other type gives
// zeros). A folded element is shown by markers at its nodes and keeps the sums of the points
// before. A polar element touching the origin is integrated in x-y.
void calc_ele_int_vp(int element_key, int type, float& integral, float& area);
// The same integrals of the real and of the imaginary potential (VP_IM) at once.
void calc_ele_int_vp_c(int element_key, int type, float& int_re, float& int_im, float& area);

}  // namespace quelm::calc
