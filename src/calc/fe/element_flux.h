// Flux density of elements from the node vector potentials, and the Maxwell stress of a flux
// density on a segment.
//
// The vector potential is A_z (cartesian and polar models) or A_phi (r-z models); components
// by coordinate system: x-y (dA/dy, -dA/dx); r-z (-dA/dz, A/r + dA/dr); polar
// ((1/r) dA/dphi, -dA/dr); each divided by the relative length of the element's superelement.
// Any other coordinate code gives zero components.
#pragma once

#include "calc/fe/element_nodes.h"

namespace quelm::calc {

// Flux density at the local point (xi, eta) of an element of `type` with n nodes whose
// coordinates (cartesian, r-z or (r, phi) as the coordinate system says) and potentials are
// given in element order. For type 5 the nodal values go through the coefficient matrix `m`
// (9 x 9 by columns; the identity when null). A non-positive Jacobian, a type above 5 or a
// relative length of 0 give zero components. At r = 0 in r-z the second component is
// 2 dA/dr; in a polar model the first component is 0 there.
void ele_induc_disp_m(int n, const float* x, const float* y, const float* a, int type,
                      const float* m, float xi, float eta, int coord_system, float& b1,
                      float& b2, float rel_len);

// The closed forms of the straight-sided linear elements (double precision inside):
// type 2 the mean of the triangles (3, 4, 1) and (1, 2, 3), every other type the triangle of
// nodes 1 to 3; (dA/dy, -dA/dx) / rel_len. A triangle is degenerate when |D| < 1e-10 (D its
// doubled area times the relative length): a degenerate first triangle gives false and zero
// components; of a quadrilateral whose second triangle is degenerate the first one alone
// counts.
bool ele_induc_closed(int type, const float* x, const float* y, const float* a, float rel_len,
                      double& bx, double& by);

// ---- Stored elements (coordinates and potentials from the model database) -----------------

// Flux density of element `key`, one value per element: the closed forms for linear elements,
// the point (1/3, 1/3) for the six-node triangles, (0, 0) for the eight-node quadrilateral;
// components as above (polar models: (Br, Bphi) at the element's mean angle). An element not
// in use writes " F-ERROR  element not found: ELE_INDUC" on the standard output. The node
// cursor is left on the element's last node.
void ele_induc(int key, float& b1, float& b2);
// The same from the element's type, relative length and node data already read (as
// `read_element_nodes` gives them).
void ele_induc(int key, int type, float len, const EleNodeData& d, float& b1, float& b2);
// The same in the coordinate system `coord` given (the model's while a solution runs). Of
// types 1 to 4 it reads nothing but its arguments and changes nothing: for the element loops
// that run on several threads.
void ele_induc_in(int coord, int key, int type, float len, const EleNodeData& d, float& b1,
                  float& b2);

// ele_induc_disp_m with the coordinate system of the model and, for type 5, the element's
// coefficient matrix.
void ele_induc_disp(int n, const float* x, const float* y, const float* a, int type, int key,
                    float xi, float eta, float& b1, float& b2, float rel_len);

// Flux density of a stored element at a local point; in a polar model an element touching
// the origin gives cartesian components.
void ele_bxy_at(int key, float xi, float eta, float& b1, float& b2);

// The flux density that the magnetostatic solution holds at a local point of a stored element,
// in the components of `ele_induc`: in a polar model the field linear in x and y over the
// element (as the solution is assembled), given as (Br, Bphi) at the element's mean angle, so
// that a linear element gives the value of `ele_induc` at every point; in the other systems
// that of `ele_bxy_at`.
void ele_induc_at(int key, float xi, float eta, float& b1, float& b2);

// The field the magnetostatic solution holds at a local point of a stored element in x and y
// components (r and z in an r-z model): in a polar model the field linear in x and y over the
// element, also for an element touching the origin.
void ele_solution_bxy(int key, float xi, float eta, float& bx, float& by);

// Vector potential of a stored element at a local point.
void field_at_point(int key, float xi, float eta, float& a);
// The same for both potential columns: the real part and the second column (the imaginary
// part of a time-harmonic field, the temperature of a thermal one).
void field_at_point(int key, float xi, float eta, float& a, float& a_im);

// The potential pair (both columns) that the field of a stored element of type `type` takes at
// its node `i` (0-based in the element's node list), whose node number is `node`: the node's
// columns, except at the mid-sides of a hierarchical triangle (type 5), whose unknowns are the
// corrections over the linear interpolation of the corners and not potentials; there the field
// interpolated at the mid-side point. The flux-line drawing and its range both read it.
void ele_node_potential(int key, int type, int i, int node, float& re, float& im);

// Flux density of an element (Bx, By) or (Br, Bz) from its n nodes' cartesian coordinates and
// potentials already read; a polar model is computed in x-y.
void ele_induc_coords(int key, int type, float rel_len, int n, const float* x, const float* y,
                      const float* a, float& b1, float& b2);
// The same in the coordinate system `coord` given; of types 1 to 4 it reads nothing but its
// arguments and changes nothing.
void ele_induc_coords_in(int coord, int key, int type, float rel_len, int n, const float* x,
                         const float* y, const float* a, float& b1, float& b2);

// Maxwell stress on the segment P1 -> P2 of the flux density b (model components), in N/m^2.
// Mode != 0: (normal, tangential) in x-y, (0, F) in r-z, cartesian components in polar models;
// mode 0: the components the coordinate system's rule gives (see the source). A segment of
// zero length carries no stress.
void maxwell_stress_seg(const float* b, const float* p1, const float* p2, float* s, int mode,
                        int coord_system);
// The same in the model's coordinate system.
void maxwell_stress_seg(const float* b, const float* p1, const float* p2, float* s, int mode);

// The node coordinates of a stored element as the element routines compute with them: (r, phi)
// on one branch in a polar model, unless the element touches the origin, where it is computed
// in x-y. Returns the coordinate system to compute in.
[[nodiscard]] int element_compute_coords(EleNodeData& d);

}  // namespace quelm::calc
