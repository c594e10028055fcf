// The transformation matrix of the "6 DOF triangle": rows of the vertices evaluate the field
// functions at the vertex, rows of the mid-side nodes the derivative of the field functions
// along the normal of their edge, scaled by the element's reluctivity; the matrix is then
// replaced by its inverse.
#pragma once

#include "base/status.h"
#include "calc/fe/shape_functions.h"

namespace quelm::calc {

// n nodes (at most 9), the first p of them vertices, q geometry functions (the linear family
// `lin`); node coordinates x, y (in a polar model (r, phi), coordinate code 2); local
// coordinates xi, eta; scale r; edge signs s of the mid-side nodes. On success t (9 x 9 by
// columns) holds the inverse and the status is success. A non-positive Jacobian at a mid-side
// node writes "NEGATIVE DETERM. OCCURED IN "TRANSF_MATR". CHECK ELEMENT SHAPE" and a singular
// matrix " TRANSFORMATIONMATRIX SINGULAR"; both give status 1 with that text.
Status transf_matr(int n, int p, int q, const float* x, const float* y, const float* xi,
                   const float* eta, float r, int type, calc::ShapeSet field, calc::ShapeSet lin,
                   const float* s, float* t, int coord_system);
// The same in the model's coordinate system.
Status transf_matr(int n, int p, int q, const float* x, const float* y, const float* xi,
                   const float* eta, float r, int type, calc::ShapeSet field, calc::ShapeSet lin,
                   const float* s, float* t);

// Inverts the n x n matrix a (leading dimension 9) in place by LU with partial pivoting;
// status 1 (a unchanged) when the reciprocal 1-norm condition number is below the single
// precision resolution of 1 (1 + rcond == 1).
Status inv_transf_matr(float* a, int n);

}  // namespace quelm::calc
