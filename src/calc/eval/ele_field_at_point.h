// Flux density of the time-harmonic field at a local point of a stored element.
#pragma once

namespace quelm::calc {

// Real and imaginary flux-density vectors (model components, divided by the relative length of
// the element's superelement) at the local point (xi, eta) of element `key`; zeros for an
// element not in use. In a polar model an element with a node within 0.025 of the model's own
// length (model::model_length_scale) of the centre is evaluated in cartesian form (components
// Bx, By), whatever the view.
void ele_field_at_point(int key, float xi, float eta, float* b_re, float* b_im);

}  // namespace quelm::calc
