// Flux density of an element at a local point for the real and the imaginary potential at once,
// and the magnetic energy of an element of constant reluctivity.
//
// Both work in the model's coordinate system: node coordinates (x, y), (r, z) or (r, phi) as
// the coordinate system says; components (Bx, By), (Br, Bz) or (Br, Bphi).
#pragma once

namespace quelm::calc {

// Flux density of the real and imaginary potentials at the local point (xi, eta), each
// component divided by d (normally the relative length of the superelement). A non-positive
// Jacobian writes " Negative determ. in "INDUC". Check mesh for errors" on the message line
// and gives four zero outputs (never the values of an earlier point). Type 5 uses the coefficient matrix of element
// `key`.
void induc(int n, const float* x, const float* y, const float* a_re, const float* a_im,
           int type, int key, float xi, float eta, float& b1_re, float& b1_im, float& b2_re,
           float& b2_im, float d);

// W = nu/2 ∫ |B|^2 dA over the element (7 points for triangles, 16 for quadrilaterals), with
// B from the real potentials and, outside magnetostatic problems, the imaginary ones as well;
// dA = D dxi deta, times r in polar models and 2 pi r in r-z models (J/m, in r-z models J).
// nu in A/(T m). Integration stops at the first point of non-positive Jacobian; the points
// before it are kept.
void calc_ele_energy(int type, int key, int n, const float* x, const float* y,
                     const float* a_re, const float* a_im, float nu, float& w, float d);

}  // namespace quelm::calc
