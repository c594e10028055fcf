// Local error estimators of the adaptive refinement: one value per side of an element.
//
// A side is the pair of nodes at positions i and i + 1 of the element's node list (the last
// with the first), so an element of n nodes has n sides (half edges for the second-order
// types). On success an estimator writes every side value and then `count` = n; on a mesh error
// it fills the element black, writes its message and leaves `count` as it was (the caller sets
// it to 0 first). Sides without a neighbour give 0.
#pragma once

namespace quelm::calc {

inline constexpr int kMaxSides = 9;

// Jump of the tangential flux density across each side (model components; in a polar model
// the sides measured in (r, phi) scaled by the mid radius).
void delta_bt_ele(int key, float* side, int& count);
// Jump of the tangential field strength H = nu (B - M) across each side (x-y geometry also in
// a polar model).
void delta_ht_ele(int key, float* side, int& count);
// The modulus of the jump of the complex tangential flux density (time-harmonic solution).
void delta_bt_ele_com(int key, float* side, int& count);
// The modulus of the jump of the complex tangential field strength nu (B - M), the remanence
// in the real part (time-harmonic solution); `spare` is always 0.
void c_delta_ht_ele(int key, float* side, int& count, float& spare);
// |W_neighbour - W_element| of the energy functional (`energy_ele_gauss`, reference potential
// `ref`) per side, in x-y geometry.
void delta_energy_ele(int key, float ref, float* side, int& count);

// Energy functional of one element by Gauss integration (7 points for triangles, 16 for
// quadrilaterals) with the given node coordinates (in the model's coordinate system) and
// potentials: W = ∫ nu/2 |B|^2 - nu B.M - (A - ref) J dA, dA times r in a polar model and 2 pi r
// in an r-z model; B divided by `rel_len`. A non-positive Jacobian at a point returns without
// writing `w`.
void energy_ele_gauss(int type, int key, int n, const float* c1, const float* c2,
                      const float* vp, float ref, float nu, float m1, float m2, float j,
                      float& w, float rel_len);

// Mean of the potentials of all nodes (0 for a model without nodes).
float mean_vp_nodes();

}  // namespace quelm::calc
