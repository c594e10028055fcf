/*
 * Damps the step from one nonlinear pass to the next for reluctivities, their derivatives and
 * magnet magnetisation. No function keeps state: earlier values come in as arguments, results
 * leave by return value or reference. For a magnet, magnet_flux_along yields the two angles that
 * turn_magnetisation takes.
 */
#include "calc/magstat/reluctivity_update.h"

#include <algorithm>
#include <cmath>

#include "calc/fe/field_constants.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::calc {

namespace {


// 1 / (w / a + (1 - w) / b), the weighted harmonic mean; b when a weight's divisor is 0.
float harmonic(float w, float a, float b) {
  // Callers pass the old value as b, so a zero reluctivity keeps it instead of dividing by zero.
  if (a == 0.0f || b == 0.0f) return b;
  const float d = w / a + (1.0f - w) / b;
  return d != 0.0f ? 1.0f / d : b;
}

float angle_0_2pi(float v) { return v < 0.0f ? v + kTwoPi : v; }

}  // namespace

float soft_iron_relax_factor(float b2, int pass, float relax_fact) {
  float r = relax_fact;
  if (b2 > 4.3f) {
    if (b2 < 8.0f) r = 0.1f * relax_fact;
    // Later tests overwrite earlier ones, so their order matters: pass 60 ends at 0.4 relax_fact.
    if (pass > 25) r = 0.2f * relax_fact;
    if (pass > 50) r = 0.4f * relax_fact;
  }
  return r;
}

float relax_dnu(float dnu, float stored, float r, float b2) {
  if (dnu == 0.0f) return 0.0f;
  const float d = stored;
  // Stored 1, new 4: the gap 3 exceeds 2, so dnu becomes 2.5; r = 0.5 then gives 1.5.
  if (std::fabs(std::fabs(d) - std::fabs(dnu)) > 2.0f * std::min(std::fabs(d), std::fabs(dnu))) {
    dnu = (dnu + d) / 2.0f;
  }
  dnu = (1.0f - r) * d / 2.0f + r * dnu;
  if (b2 > 4.7f) dnu = 0.0f;
  return dnu;
}

float relax_nu(float nu_new, float nu_old, float nu_prev, float r, int form) {
  if (form == 0) {
    if (nu_new > nu_old) return harmonic(0.8f * r, nu_new, nu_old);
    return (1.0f - 1.6f * r) * nu_old + 1.6f * r * nu_new;
  }
  // A negative product means the last two steps had opposite directions: 1, 3, 1 gives -4 and the
  // mean 2.
  if ((nu_prev - nu_old) * (nu_old - nu_new) < 0.0f && r >= 0.35f) {
    return 0.25f * nu_prev + 0.5f * nu_old + 0.25f * nu_new;
  }
  if (nu_new > nu_old) return harmonic(0.8f * r, nu_new, nu_old);
  return (1.0f - r) * nu_old + r * nu_new;
}

float relax_magnet_nu(float nu_new, float nu_old, float rm) {
  if (nu_new < nu_old) return harmonic(rm, nu_new, nu_old);
  return (1.0f - rm) * nu_old + rm * nu_new;
}

float fold_angle(float theta, float tm) {
  if (theta > tm && theta <= 2.0f * tm) return 2.0f * tm - theta;
  if (theta > 2.0f * tm && theta <= 3.0f * tm) return theta - 2.0f * tm;
  if (theta > 3.0f * tm && theta <= 4.0f * tm) return 4.0f * tm - theta;
  return theta;
}

float magnet_flux_along(float m1, float m2, float bx, float by, bool anisotropic, float& phi_m,
                        float& phi_b) {
  phi_m = angle_0_2pi(std::atan2(m2, m1));
  phi_b = angle_0_2pi(std::atan2(by, bx));
  // Wrapped into (-pi, pi], so that angles 0.1 and 6.2 count as 0.18 apart, not 6.1.
  float delta = phi_m - phi_b;
  while (delta > kPi) delta -= kTwoPi;
  while (delta <= -kPi) delta += kTwoPi;
  if (anisotropic) return bx * std::cos(phi_m) + by * std::sin(phi_m);
  const float b = std::sqrt(bx * bx + by * by);
  return std::fabs(delta) > kPi / 2.0f ? -b : b;
}

float demagnetised_magnitude(float mag, float bp, float h, float mu_rec, float bmax, float rm) {
  const float v = (1.0f - rm) * (mu_rec * std::fabs(h) / kNu0 + bp) + rm * mag;
  // std::clamp needs its lower bound not above the upper, hence the magnitude of bmax.
  const float limit = std::fabs(bmax);
  return std::clamp(v, -limit, limit);
}

void turn_magnetisation(float mag, float phi_m, float phi_b, bool anisotropic,
                        float allow_demagn, float& m1, float& m2) {
  if (anisotropic && allow_demagn < 1.0f) {
    m1 = mag * std::cos(phi_m);
    m2 = mag * std::sin(phi_m);
  } else if (allow_demagn > 0.0f) {
    const float phi = 0.85f * phi_m + 0.15f * phi_b;
    m1 = mag * std::cos(phi);
    m2 = mag * std::sin(phi);
  }
}

}  // namespace quelm::calc
