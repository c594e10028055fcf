// The element level of the time-harmonic (AC) field solution: the arrays of one element that
// the complex assembly combines with the element's reluctivity, in the cartesian, polar and
// axisymmetric forms.
//
// The eddy current density of a conductor is J = sigma (-j omega A - v . grad A + u) (u the
// potential gradient of a massive conductor, v the velocity of the conducting material, the
// motional term v x B written for the axial potential), so the element equation of node i is
//   sum_j [nu K(i,j) + V(i,j) + j Mw(i,j)] A_j + a(i) u = f(i) + j g(i)
// with V(i,j) = sigma ∫ N_i (v . grad N_j) dA: the row's shape function tests the column's
// derivative. V is not symmetric, and its transpose, by parts about -V, would reverse the motion
// (a plate moving with a travelling field would carry current, the drag would push it on).
#pragma once

#include <array>

#include "calc/fe/element_integration.h"
#include "calc/fe/field_constants.h"
#include "calc/fe/gauss_rules.h"
#include "calc/fe/shape_functions.h"

namespace quelm::calc {

using EleVector = std::array<double, kEleDim>;

// What `c_ele_matrix` integrates for one element.
struct AcEleInput {
  int n = 0;                     // node count (at most 9)
  int ng = 0;                    // geometry nodes
  const float* x = nullptr;      // x (or r) of the nodes
  const float* y = nullptr;      // y (or angle, or z) of the nodes
  double m1 = 0.0, m2 = 0.0;     // magnetisation (T), only with `magnet`
  double j_re = 0.0, j_im = 0.0; // impressed current density (A/m^2)
  double vx = 0.0, vy = 0.0;     // velocity at the element (x-y: m/s; polar: vy in rad/s)
  bool moving = false;           // conducting and moving: V is integrated
  double sigma = 0.0;            // conductivity over the relative length (S/m)
  double s_re = 0.0, s_im = 0.0; // current density added through the subregion (conductor kind 4)
  int cond_kind = 0;             // 3: conductor with its own unknown
  bool magnet = false;
  double omega_sigma = 0.0;      // omega sigma when omega > 0, else 0
  bool coupled = false;          // omega not 0 or some superelement moves: conductor terms
  int coord_system = kCoordCartesian;
  GaussRule rule;
  ShapeSet field{};
  ShapeSet geo{};
};

// The arrays of one element: K = ∫ grad N_i . grad N_j (unit reluctivity), Mw = omega sigma
// ∫ N_i N_j, the source f + j g, the motion matrix V, the conductor vectors a = -sigma ∫ N_i,
// b = -sigma ∫ v . grad N_i, c = -omega sigma ∫ N_i and the self term d = sigma ∫ dA; `bad` when
// a Jacobian determinant is not positive (the integration stops there). In an r-z model a
// massive conductor is a ring driven by E = u / r (u its voltage over 2 pi): d = ∫ sigma / r dA
// over the meridian section, so that its current is u d - j omega sigma ∫ A dA.
struct AcEleArrays {
  int n = 0;
  EleMatrix k{}, mw{};
  std::array<float, kEleDim * kEleDim> v{};
  EleVector f{}, g{}, a{}, b{}, c{};
  double d1 = 0.0, d2 = 0.0;
  bool bad = false;
};

// `c_num_gauss_pts`: 3 points for the types 1 and 5, 9 for 2, 7 for 3 and 7, 16 for 4 and 6;
// other types leave `n` unchanged.
void c_num_gauss_pts(int type, int& n);

// The rule of `c_num_gauss_pts` (npts 0 for a type without one).
GaussRule ac_element_rule(int type);

// `c_ele_matrix`: the arrays of one element (K and Mw full and symmetric).
void c_ele_matrix(const AcEleInput& in, AcEleArrays& out);

}  // namespace quelm::calc
