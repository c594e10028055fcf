// Flux density of the time-harmonic field at a local point of a stored element.
#pragma once

namespace quelm::calc {

// Real and imaginary flux-density vectors (model components, divided by the relative length of
// the element's superelement) at the local point (xi, eta) of element `key`; zeros for an
// element not in use, and an imaginary part of zeros unless the field held is time-harmonic
// (`time_harmonic_field`). In a polar model an element that touches or surrounds the centre
// (ele_near_origin) is evaluated in cartesian form (components Bx, By).
void ele_field_at_point(int key, float xi, float eta, float* b_re, float* b_im);

}  // namespace quelm::calc
