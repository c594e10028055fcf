// The start potential of a node made in a solved mesh: one Gauss-Seidel step of the node's own
// finite-element equation over the elements around it, the other potentials held fixed.
#pragma once

#include <array>
#include <string_view>

namespace quelm::calc {

inline constexpr std::string_view kNegativeDeterminant =
    "NEGATIVE DETERM. OCCURED IN \"FELDEL\". CHECK ELEMENT SHAPE";

// The terms of the node equation over one element: node k of the element and its neighbours
// prev and next in the element's node cycle (0-based positions), by Gauss integration in the
// coordinate system (x-y, r-z, or polar with x the radius and y the angle):
//   K_k,m = int grad N_k . grad N_m dA  (m = k, prev, next),
//   f_magnet = int M x grad N_k dA,  f_current = int j N_k dA
// (in r-z and polar the weights of the element assembly, the current term weighted as there by
// `current_source_weight`). `n` is the
// number of geometry nodes; the sums are formed in double precision from the stored (single)
// coordinates. Returns false (the sums so far kept) when the Jacobian is not
// positive at a point.
bool feldel(const std::array<int, 3>& triple, int type, int n, const float* x, const float* y,
            double mx, double my, double j, int coord, std::array<double, 3>& k,
            double& f_magnet, double& f_current);

// VP(node) := (R - O) / D over the node's elements (at most 20): R the sources (the
// magnetisation term of a magnetised element times its reluctivity nu, the current term as it
// is), O = sum nu (K_k,prev A_prev + K_k,next A_next),
// D = sum nu K_k,k, with nu = |nu_r| nu0 / relative length. An element with a non-positive
// Jacobian is shown filled with the message above and leaves the potential unchanged; so does a
// node without elements (D = 0).
void calc_node_vp_local(int node);

}  // namespace quelm::calc
