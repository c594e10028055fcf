// Element integrators of scalar fields (one value per node) on the machinery of the mechanical
// elements: the capacity-type matrix c N N^T, and the Laplace-type matrix of a potential with
// its source vector in the plane or with the weighting of the r-z formulation.
//
// The callers pick the type's rule and shape functions (`mech_type_rule`, or `element_rule`
// with `field_shape_set` / `geo_shape_set`) and pass the node coordinates (metres; in r-z x is
// the radius). Matrices are stored column by column (`scalar_idx`, from 0). Every routine
// returns 0, or 1 when the Jacobian determinant was not positive at a point (the message of
// `feldel_me` is on the message line; the results are then not to be used).
#pragma once

#include <array>

#include "calc/fe/gauss_rules.h"
#include "calc/fe/mech_element.h"
#include "calc/fe/shape_functions.h"

namespace quelm::calc {

inline constexpr int kScalarDim = kMechMaxNodes;
constexpr int scalar_idx(int row, int col) { return col * kScalarDim + row; }  // from 0

using ScalarMatrix = std::array<float, kScalarDim * kScalarDim>;
using ScalarMatrixD = std::array<double, kScalarDim * kScalarDim>;

// C = sum_g w_g det J_g c N N^T (the full symmetric n x n block), in single precision; the
// other points are still integrated after a failing one. With `radius_weight` each point also
// carries its radius r (x interpolated over the n nodes with the geometry functions): the
// measure r dr dz of the r-z form.
[[nodiscard]] int ele_scalar_mass_integ(int n, const float* x, const float* y, float c, const GaussRule& rule,
                          ShapeSet field, ShapeSet geo, ScalarMatrix& cm,
                          bool radius_weight = false);

// The same integral with each point's single-precision term added to double entries.
[[nodiscard]] int ele_scalar_mass_integ_dbl(int n, const float* x, const float* y, float c,
                              const GaussRule& rule, ShapeSet field, ShapeSet geo,
                              ScalarMatrixD& cm, bool radius_weight = false);

// The potential matrix, lower triangle A(i, j), j <= i (only that part of the n x n block is
// cleared and filled), and the source vector b(0 .. n-1):
//   plane (coord_system 0 or 2): A = ∫ grad Ni . grad Nj dA,
//                                b = ∫ s Ni dA [+ ∫ (mx dNi/dy - my dNi/dx) dA]
//   r-z (coord_system 1):        A = ∫ (1/r) grad(r Ni) . grad(r Nj) dA,
//                                b = -∫ r s Ni dA [+ ∫ r (my (dNi/dr + Ni/r) - mx dNi/dz) dA]
// (the bracketed terms with `flag` non-zero). The radius is interpolated over the first `nr`
// geometry nodes; a running sum of exactly 0 becomes 1e-5. Any other coord_system adds
// nothing. The first point with a non-positive determinant ends the integration.
[[nodiscard]] int ele_potential_integ(int n, int nr, const float* x, const float* y, double mx, double my,
                        double s, int flag, const GaussRule& rule, ShapeSet field, ShapeSet geo,
                        int coord_system, ScalarMatrixD& a, double* b);
// The same in the model's coordinate system (`coord_system` of the control state).
[[nodiscard]] int ele_potential_integ(int n, int nr, const float* x, const float* y, double mx, double my,
                        double s, int flag, const GaussRule& rule, ShapeSet field, ShapeSet geo,
                        ScalarMatrixD& a, double* b);

}  // namespace quelm::calc
