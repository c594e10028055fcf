// The complex flux density of one element from the potentials of the latest time-harmonic
// solution: the reluctivity update follows the curves with it, the watched element shows it.
#pragma once

#include "calc/fe/element_nodes.h"

namespace quelm::calc {

// `ele_induc_com`: Bx and By (real and imaginary parts, tesla) of an element of `type` with
// relative length `len` at its reference point from the node data `d` (coordinates, real and
// imaginary potentials). Linear triangles (types 0, 1 and above 6) take the constant gradient of
// nodes 1 to 3, a quadrilateral (2) the mean of the triangles (1, 2, 3) and (1, 3, 4); types 3
// and 5 the point (1/3, 1/3), type 4 the point (0, 0); type 6 leaves the outputs as they are.
// A polar model is evaluated in x-y; in r-z the components are (Br, Bz), Bz with the mean of
// A/r over the nodes off the axis (the sum over 3 nodes of a triangle, 4 of a quadrilateral).
void ele_induc_com(int key, int type, float len, const EleNodeData& d, float& bx_re, float& bx_im,
                   float& by_re, float& by_im);

// `c_ele_polar_data`: the same of stored element `key` at its centre: (Bx_re, Bx_im, By_re,
// By_im); zeros for a key not in use.
void c_ele_polar_data(int key, float& b1, float& b2, float& b3, float& b4);

// The flux density shown for a watched element from those four values: the larger of the
// instantaneous values at the crests of By and of Bx.
float ac_watch_induction(float b1, float b2, float b3, float b4);

}  // namespace quelm::calc
