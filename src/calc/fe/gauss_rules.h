// Integration rules of the reference elements.
//
// Triangles (odd type codes) integrate over the reference triangle of area 0.5 in area
// coordinates, with 1, 3, 4 or 7 points; quadrilaterals (even codes) over [-1, 1]^2 with the
// Gauss-Legendre product rules of 1, 4, 9 or 16 points (xi running fastest). The weights of a
// triangle rule add up to 0.5, those of a quadrilateral rule to 4.
#pragma once

namespace quelm::calc {

inline constexpr int kMaxGaussPts = 16;

// Fills the points and weights of the rule with `npts` points of the family of the type's
// parity, rounded to 4-byte reals. A count without a rule of that family leaves the arrays
// unchanged.
void gauss_tri(int type, int npts, float* xi, float* eta, float* w);

// Points used by the element matrices: 1 -> 1, 2 -> 4, 3 and 5 -> 3, 4 -> 9, 6 -> 16, 7 -> 7;
// any other type leaves `n` unchanged.
void num_gauss_pts(int type, int& n);

// Points used by the element integrals of potentials and areas: 1 -> 1, 2 -> 4, 3 -> 3,
// 4 -> 4, 5 -> 3; any other type leaves `count` unchanged.
void ele_gauss_count(int type, int& count);

// A rule with its points, as the integration kernels take it (double precision).
struct GaussRule {
  int npts = 0;
  double xi[kMaxGaussPts] = {};
  double eta[kMaxGaussPts] = {};
  double w[kMaxGaussPts] = {};
};

// The rule of `num_gauss_pts` for the type (npts 0 for a type without one).
GaussRule element_rule(int type);
// The rule of `ele_gauss_count` for the type (npts 0 for a type without one).
GaussRule integral_rule(int type);
// The fine rule of the energy integrals: 7 points on a triangle, 16 on a quadrilateral.
GaussRule energy_rule(int type);

}  // namespace quelm::calc
