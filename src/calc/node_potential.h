// The vector potential of a node that a mesh change created after a solution: the value that
// satisfies the node's own finite-element equation with the potentials of the other nodes held
// (one Gauss-Seidel step over the elements around it). Only the node and its two neighbours in
// each element's node cycle enter.
#pragma once

#include "calc/gauss_rules.h"

namespace quelm::calc {

// Positions (0-based) of the node and of its predecessor and successor in the node cycle.
struct NodeTriple {
  int k = 0, prev = 0, next = 0;
};

// The terms of the node's equation over one element.
struct FeldelTerms {
  float kk = 0.0f, kprev = 0.0f, knext = 0.0f;  // stiffness K_k,k, K_k,prev, K_k,next
  float f_magnet = 0.0f;                        // right-hand side of the magnetisation
  float f_current = 0.0f;                       // right-hand side of the current density
  bool error = false;                           // non-positive Jacobian at a point
};

// `feldel`: integrates over one element of `type` with n nodes (coordinates x-y, (r, phi) or
// (r, z) as the coordinate system says) the terms of the node's equation:
//   x-y:   K_km = ∫ grad N_k . grad N_m,          f = ∫ (Mx N_k,y - My N_k,x) + j N_k
//   polar: K_km = ∫ r N_k,r N_m,r + N_k,phi N_m,phi / r,  f = ∫ (Mx N_k,phi - My r N_k,r) + j r N_k
//   r-z:   K_km = ∫ (1/r) grad(r N_k) . grad(r N_m),  f = ∫ r ((N_k / r + N_k,r) My - Mx N_k,z)
//          - j r N_k (the current term with the sign of the r-z assembly).
// A non-positive Jacobian shows "NEGATIVE DETERM. OCCURED IN "FELDEL". CHECK ELEMENT SHAPE" and
// ends the integration (the terms keep the points summed so far).
FeldelTerms feldel(const NodeTriple& t, int type, int n, const float* x, const float* y,
                   float mx, float my, float j, const GaussRule& rule);

// `calc_node_vp_local`: the node's potential from its elements (at most 20): nu (K_kk) A =
// nu f_magnet + f_current - nu (K_k,prev A_prev + K_k,next A_next), summed over the elements;
// nu = |nu_r| nu0 / l, magnetisation times l (l the relative length of the superelement). An
// element with a non-positive Jacobian is shown in its superelement's colour and ends the
// calculation with the potential unchanged; so does a node without elements.
void calc_node_vp_local(int node);

}  // namespace quelm::calc
