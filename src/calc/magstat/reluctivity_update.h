// The per-element rules of the nonlinear passes: relaxation of the relative reluctivity and of
// its derivative by B^2, the folding of a field angle onto a curve family's range, and the
// update of a permanent magnet's magnetisation from its working point.
#pragma once

namespace quelm::calc {

// Relaxation factor of a soft-iron element at B^2 in the given pass: relax_fact, reduced to
// 0.1 relax_fact above 4.3 T^2 (below 8 T^2), 0.2 relax_fact after pass 25 and 0.4 relax_fact
// after pass 50 (both only above 4.3 T^2).
float soft_iron_relax_factor(float b2, int pass, float relax_fact);

// The relaxed derivative against the stored one d: a new value far from d (their difference
// above twice the smaller magnitude) is first averaged with it; then (1 - r) d / 2 + r dnu;
// 0 above 4.7 T^2. A zero derivative stays 0.
float relax_dnu(float dnu, float stored, float r, float b2);

// Relaxed reluctivity of an element that is no magnet, from the evaluated value nu_new, the
// value of the pass nu_old and the one before nu_prev. Residual form (form 0): harmonic
// weighting 0.8 r toward a larger value, else linear weighting 1.6 r. Direct form: the mean
// 1/4, 1/2, 1/4 of an oscillation when r >= 0.35, else harmonic 0.8 r toward a larger value
// and linear r toward a smaller one.
float relax_nu(float nu_new, float nu_old, float nu_prev, float r, int form);

// Relaxed reluctivity of a magnet (factor rm): harmonic toward a smaller value, linear else.
float relax_magnet_nu(float nu_new, float nu_old, float rm);

// A field angle (degrees, in [0, 360)) folded onto [0, theta_max] by the symmetry of a curve
// family: (tm, 2tm] -> 2tm - t, (2tm, 3tm] -> t - 2tm, (3tm, 4tm] -> 4tm - t.
float fold_angle(float theta, float theta_max);

// The flux density along a magnet's magnetisation: the projection on the easy axis for an
// anisotropic magnet, else |B| signed by the angle between M and B (negative above pi/2).
// phi_m and phi_b receive the angles of M and B in [0, 2 pi).
float magnet_flux_along(float m1, float m2, float bx, float by, bool anisotropic, float& phi_m,
                        float& phi_b);

// Demagnetisation along the recoil line: (1 - rm) (mu_rec |H| / nu0 + bp) + rm |M|, limited
// to [-bmax, bmax].
float demagnetised_magnitude(float mag, float bp, float h, float mu_rec, float bmax, float rm);

// Direction of the updated magnetisation: an anisotropic magnet keeps its axis while
// allow_demagn < 1; otherwise with allow_demagn > 0 it turns 15 % toward the field; else M
// keeps its direction (and magnitude: `m1`, `m2` unchanged).
void turn_magnetisation(float mag, float phi_m, float phi_b, bool anisotropic,
                        float allow_demagn, float& m1, float& m2);

// Marker of an anisotropic magnet in the second reluctivity column.
inline constexpr float kAnisotropicMarker = 1.01f;
// The direction rule accepts markers in (1.0099, 1.011].
constexpr bool anisotropic_marker(float nu2) { return nu2 > 1.0099f && nu2 <= 1.011f; }

}  // namespace quelm::calc
