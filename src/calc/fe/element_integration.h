// Gauss-point kernels of the element integrals, with the shape functions passed in as routine
// triples (field functions and geometry functions). Pure numerics: coordinates, potentials
// and the coordinate-system code come in as arguments (the stored 4-byte values); the kernels
// work and sum in double precision.
//
// The radius at a point is the sum of x_i Ng_i over the geometry nodes. In the element matrix
// and the source vector, whenever the running sum is exactly 0 it is replaced by 1e-5, so that
// a point on the axis never has r = 0. A non-positive Jacobian determinant ends an integration
// at that point.
#pragma once

#include <array>

#include "base/control_state.h"
#include "base/status.h"
#include "calc/fe/field_constants.h"
#include "calc/fe/gauss_rules.h"
#include "calc/fe/shape_functions.h"

namespace quelm::calc {

using EleMatrix = std::array<double, kEleDim * kEleDim>;

// The factor of J N dA in the source of the potential equation at a point of radius r: 1 in
// x-y, r in polar and r-z models. The current density has the orientation of the potential in
// every system (in r-z both are circumferential, positive in +phi), so that a winding links its
// own flux 2 pi r A_phi with the sign of its current. The element assembly and the local node
// potential both take the current term from here.
inline double current_source_weight(int coord_system, double r) {
  return coord_system == kCoordCartesian ? 1.0 : r;
}

// Vector-potential element matrix and load vector, lower triangle K(k, l), l <= k:
//   x-y:   K = ∫ grad Nk . grad Nl dA,           b = ∫ J Nk + [m1 dNk/dy - m2 dNk/dx] dA
//   polar: K = ∫ (r dNk/dr dNl/dr + dNk/dphi dNl/dphi / r) dA,
//          b = ∫ r J Nk + [m1 dNk/dphi - r m2 dNk/dr] dA
//   r-z:   K = ∫ (Nk Nl / r + Nl dNk/dr + Nk dNl/dr + r grad Nk . grad Nl) dA,
//          b = ∫ r J Nk + [r ((Nk/r + dNk/dr) m2 - dNk/dz m1)] dA
// (the bracketed terms only with `magnet` non-zero). No material factor enters. `n` field
// nodes (at most 9), `ng` geometry nodes. An element whose Jacobian is not positive at a point
// (turned inside out, or bent so far that its map folds) keeps what the earlier points added
// and returns kEleDistorted: its matrix is not the element's, and its caller must refuse it.
Status ele_shape_cb(int n, int ng, const float* x, const float* y, double m1, double m2,
                    double j, int magnet, const GaussRule& rule, ShapeSet field, ShapeSet geo,
                    int coord_system, EleMatrix& k, double* b);

// Source vector for a unit source density: out_k = ∫ N_k dA (x-y) or ∫ N_k r dA (r-z, polar;
// no factor 2 pi). kEleDistorted when the Jacobian is not positive at a point (the vector
// keeps the earlier points' contributions), else success.
Status calc_ele_rhs(int n, int m, const float* x, const float* y, const GaussRule& rule,
                    ShapeSet integrated, ShapeSet geo, int coord_system, double* out);

// Potential and area integrals of one element: x-y integral = ∫ A dS, area = ∫ dS; polar
// integral = ∫ A r dS, area = ∫ r dS; r-z integral = ∫ A r dS, area = ∫ dS. With
// `coeff_flag` non-zero the nodal values go through the coefficient matrix `m` (9 x 9, by
// columns). A folded element stops the sum silently at its first non-positive determinant.
// `third` is always 0 and `a2` is not read.
void flux_ele_gauss(int n, int ng, const float* x, const float* y, const float* a,
                    const float* a2, ShapeSet field, ShapeSet geo, const GaussRule& rule,
                    const float* m, int coeff_flag, int coord_system, float& integral,
                    float& third, float& area);

// The same integrals; a folded element is shown by a marker (colour 1, symbol 3) at each of
// its nodes.
void ele_int_gauss(int n, int ng, const float* x, const float* y, const float* a,
                   ShapeSet field, ShapeSet geo, const GaussRule& rule, const float* m,
                   int coeff_flag, int coord_system, float& integral, float& area);

// The same kernels in the model's coordinate system (`coord_system` of the control state).
Status ele_shape_cb(int n, int ng, const float* x, const float* y, double m1, double m2,
                    double j, int magnet, const GaussRule& rule, ShapeSet field, ShapeSet geo,
                    EleMatrix& k, double* b);
Status calc_ele_rhs(int n, int m, const float* x, const float* y, const GaussRule& rule,
                    ShapeSet integrated, ShapeSet geo, double* out);
void flux_ele_gauss(int n, int ng, const float* x, const float* y, const float* a,
                    const float* a2, ShapeSet field, ShapeSet geo, const GaussRule& rule,
                    const float* m, int coeff_flag, float& integral, float& third, float& area);
void ele_int_gauss(int n, int ng, const float* x, const float* y, const float* a,
                   ShapeSet field, ShapeSet geo, const GaussRule& rule, const float* m,
                   int coeff_flag, float& integral, float& area);

}  // namespace quelm::calc
