// Element helpers of the virtual-work force: how a node's coordinates change under a virtual
// translation or rotation, and the force (or torque) of one element for a given field of
// coordinate changes.
#pragma once

namespace quelm::calc {

// Change of a node's coordinates per unit translation along `dir` (any non-zero length):
// the unit direction itself in x-y and r-z models; in polar models (c1, c2) = (r, phi) and the
// change is (ex cos phi + ey sin phi, (ey cos phi - ex sin phi) / r). A polar radius below
// 1e-15 writes "RADIUS EQ. ZERO IN DCO_DS" and leaves d1, d2 unchanged.
void dco_ds(const float* dir, float c1, float c2, float& d1, float& d2);

// Change of a node's coordinates per unit rotation (rad, counter-clockwise) about `centre`:
// (-(y - yc), x - xc) in x-y models; in polar models, with dx, dy the cartesian offset of the
// node from the centre (both given as (r, phi)), (dx sin phi - dy cos phi,
// (dx cos phi + dy sin phi) / r). A polar radius below 1e-15 writes
// "RADIUS EQ. ZERO IN DCO_DTHETA" and leaves d1, d2 unchanged.
void dco_dtheta(const float* centre, float c1, float c2, float& d1, float& d2);

// f = -nu0 dW/ds: the force of element `key` (or its torque, for the changes of a rotation)
// from the derivative of its magnetic energy W = ∫ |B|^2 / (2 mu0) dA when its nodes move by
// s (dx, dy) at fixed node potentials. Coordinates and changes are in the model's form
// ((r, phi) in polar models, where dA = r dr dphi; 2 pi r dA in r-z models); B is divided by
// bdiv. 7 points for triangles, 16 for quadrilaterals. A non-positive Jacobian writes
// "NEG. DETERM OCCURED IN "VWORK_ELE".CHECK ELEMENT SHAPE" and leaves f unchanged.
void vwork_ele(int type, int key, int nnode, const float* x, const float* y, const float* dx,
               const float* dy, const float* a, float& f, float bdiv);

}  // namespace quelm::calc
