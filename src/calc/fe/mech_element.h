// Plane-stress elements of the mechanical analysis: the Jacobian of the isoparametric map, the
// material matrix, the strain-displacement matrix, the element stiffness and the element
// stress. One formulation only: plane stress per metre of depth, cartesian coordinates.
//
// Element types 1 linear triangle (1 point), 2 bilinear quadrilateral (2 x 2 Gauss), 3 six-node
// triangle (the three mid-side points), 4 eight-node quadrilateral (3 x 3 Gauss); the rules and
// shape functions are those of the field solution (`element_rule`, `field_shape_set`), the same
// set for field and geometry. Degree of freedom 2i-1 (from 1) is node i's first component,
// 2i its second; element matrices are stored column by column (`mech_idx`, from 0). Pure
// numerics: node coordinates in metres, Young's modulus in N/m^2, stresses in N/m^2.
#pragma once

#include <array>

#include "calc/fe/gauss_rules.h"
#include "calc/fe/shape_functions.h"

namespace quelm::calc {

// The largest element of the mechanical model (the mesh readers stop at 10 nodes).
inline constexpr int kMechMaxNodes = 10;
inline constexpr int kMechMaxDofs = 2 * kMechMaxNodes;
constexpr int mech_idx(int row, int col) { return col * kMechMaxDofs + row; }  // from 0

using MechMatrix = std::array<double, kMechMaxDofs * kMechMaxDofs>;
// Strain-displacement matrix B, 3 rows, by columns: B(r, c) at c * 3 + r (from 0).
using StrainDisplMatrix = std::array<double, 3 * kMechMaxDofs>;
// Plane-stress material matrix D, 3 x 3 by columns.
using MaterialMatrix = std::array<double, 9>;
// (sigma_x, sigma_y, tau_xy) or (eps_x, eps_y, gamma_xy).
using StressVector = std::array<double, 3>;

// The message of a folded or clockwise element.
inline constexpr const char* kFeldelMessage =
    "NEGATIVE DETERM. OCCURED IN \"FELDEL_ME\". CHECK ELEMENT SHAPE";

// The Jacobian (j11 = dx/dxi, j21 = dx/deta, j12 = dy/dxi, j22 = dy/deta), its inverse and its
// determinant at one point.
struct Jacobian {
  double j11 = 0.0, j21 = 0.0, j12 = 0.0, j22 = 0.0;
  double i11 = 0.0, i21 = 0.0, i12 = 0.0, i22 = 0.0;
  double det = 0.0;
};

// The Jacobian of the map of the n geometry nodes at (xi, eta). Returns 0, or 1 when the
// determinant is not positive (or n <= 0): then the message goes to the message line and
// `jac` is left as it was.
[[nodiscard]] int feldel_me(int n, const float* x, const float* y, double xi, double eta, ShapeSet geo,
              Jacobian& jac);

// D of plane stress: f = E / (1 - nu^2), D11 = D22 = f, D12 = nu f, D33 = f (1 - nu) / 2.
void mat_plane_stress(double e, double nu, MaterialMatrix& d);

// B at one point: B(0, 2i) = dNi/dx, B(1, 2i+1) = dNi/dy, B(2, 2i) = dNi/dy, B(2, 2i+1) =
// dNi/dx (from 0), with the derivatives through the inverse Jacobian.
void strain_displ_mat(int n, double xi, double eta, ShapeSet field, const Jacobian& jac,
                      StrainDisplMatrix& b);

// K = sum_g w_g det J_g B_g^T D B_g over the rule: the consistent plane-stress stiffness per
// metre of depth. Returns 1 when the determinant was not positive at a point (the other
// points are still integrated; K is then not meaningful), else 0.
[[nodiscard]] int ele_stiff_integ(int n, const float* x, const float* y, double e, double nu,
                    const GaussRule& rule, ShapeSet field, ShapeSet geo, MechMatrix& k);

// The rule and shape functions of a mechanical element type; false (nothing written) for a
// type other than 1 to 4.
bool mech_type_rule(int type, GaussRule& rule, ShapeSet& field, ShapeSet& geo);

// The stiffness of one element of the type. For a type other than 1 to 4 K is left untouched
// and the status is 0; otherwise the status of ele_stiff_integ.
[[nodiscard]] int ele_stiff_mech(int type, int n, const float* x, const float* y, double e, double nu,
                   MechMatrix& k);

// sigma = D eps_mean of one element from its nodal x and y displacements (m), eps_mean the
// plain mean of the strains at the rule's points (no weights). Returns 1 when a determinant
// was not positive, else 0.
[[nodiscard]] int ele_stress_mech(int n, const float* x, const float* y, const double* ux, const double* uy,
                    double e, double nu, const GaussRule& rule, ShapeSet field, ShapeSet geo,
                    StressVector& sigma);

}  // namespace quelm::calc
