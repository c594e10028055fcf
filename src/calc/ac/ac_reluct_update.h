// The reluctivity update of the nonlinear time-harmonic passes: each element with a curve
// follows its curve at the flux density of the latest solution, relaxed; a magnet keeps its
// reluctivity and its magnetisation turns into the real flux density; the relaxed derivative
// d nu / d(B^2) of each element is kept for the tangent term of the next assembly.
#pragma once

#include <span>

namespace quelm::calc {

// The two rules: the relaxed rule of the eddy-current solutions (target mean of old, curve
// and previous values) and the knee rule of the induction-machine solution (below the knee of
// the curve its reluctivity, oscillation-aware averaging).
enum class AcReluctRule { kRelaxed, kKnee };

struct AcKnee {
  float b2 = 0.0f;  // B^2 (T^2) below which the knee reluctivity is used
  float nu = 0.0f;
};

// `mc_knee_nu`: the minimum of the relative reluctivity of curve `curve` sampled at
// 0.1, 0.2, ... 1.8 T, its derivative, and in `b2` the square of the sample one step beyond it
// (1.9^2 when the reluctivity never rises). A curve above 1 at 0.1 T gives 1, 0 and 0.01.
void mc_knee_nu(int curve, float& b2, float& nu, float& dnu);

// The knee values of curve key `curve`, which the knee rule applies to the elements of that
// key: those `mc_knee_nu` finds (nu 2.5e-4 when below 5e-6); B^2 0.3 and nu 2.5e-4 for a key
// without curve.
AcKnee ac_knee_values(int curve);

// `pm_relax_nu`: the relaxed reluctivity `nu` of magnet element `key` from its magnet curve at
// `b`, the decay of its stored derivative; `shift` is the curve's shift (0).
void pm_relax_nu(int key, int curve, float u, float& nu, float& shift, float b);

// The relaxed d nu / d(B^2) of element `key` (0 for an element never updated).
float ele_dnu_db2(int key);

// Clears the stored derivatives of all elements.
void clear_ele_dnu_db2();

// The reluctivity update of the listed elements after pass `pass` with relaxation `u`; the
// tangent term is kept only while `dnu_term` is set and up to pass 25. Returns `mu_change`,
// the relative change of the permeabilities (0 without a curve element).
float ac_update_reluctivities(std::span<const int> elements, int pass, float u, AcReluctRule rule,
                              bool dnu_term);

}  // namespace quelm::calc
