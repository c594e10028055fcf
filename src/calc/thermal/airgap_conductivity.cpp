/*
 * Turns a speed and the dimensions of a gap or surface into a conductivity or heat-transfer
 * coefficient: Reynolds and Prandtl numbers first, then Nusselt numbers for laminar and turbulent
 * flow, then a choice or blend by regime. The status argument carries errors and regimes alike: a
 * helper sets 0 or kFlowInvalid, and the three entry functions go on only at 0 and replace it with
 * the regime.
 */
#include "calc/thermal/airgap_conductivity.h"

#include <cmath>
#include <cstdio>

namespace quelm::calc {

namespace {

constexpr float kAirRho = 1.204f;
constexpr float kAirNu = 1.56e-5f;
constexpr float kAirCp = 1005.0f;
constexpr float kAirLambda = 0.0262f;
constexpr float kAirMu = 1.82e-5f;
constexpr float kTwoPiF = 6.2831855f;
constexpr float kGapLaminarLimit = 2300.0f;
constexpr float kGapTurbulentLimit = 10000.0f;
constexpr float kPlateTurbulentLimit = 500000.0f;

void show(const char* label, float value) {
  std::printf(" %-18s %g\n", label, static_cast<double>(value));
}

}  // namespace

float calc_reynolds(float u, float nu, float d) { return u * d / nu; }

void calc_prandtl(float rho, float nu, float cp, float lambda, float& pr, int& status) {
  if (lambda == 0.0f) {
    status = kFlowInvalid;
    pr = 1e24f;
    return;
  }
  status = 0;
  // For the air constants this is 1.56e-5 / (0.0262 / (1.204 * 1005)), about 0.72. A zero rho or
  // cp gives 0, which the Nusselt functions treat like a standstill.
  pr = rho == 0.0f || cp == 0.0f ? 0.0f : nu / (lambda / (rho * cp));
}

void calc_nusselt_gap_lam(float re, float pr, float dh, float l, float& nu, int& status) {
  status = 0;
  if (l == 0.0f) {
    status = kFlowInvalid;
    return;
  }
  if (re == 0.0f || pr == 0.0f) {
    // 0.25 * 7.55, the value the formula below tends to as x goes to 0, so nothing jumps at
    // standstill.
    nu = 1.8875f;
    return;
  }
  const float x = re * pr * dh / l;
  nu = 0.25f * (7.55f + 0.024f * std::pow(x, 1.14f) /
                            (1.0f + 0.0358f * std::pow(pr, 0.17f) * std::pow(x, 0.64f)));
}

void calc_nusselt_gap_turb(float re, float pr, float dh, float l, float& nu, int& status) {
  status = 0;
  if (l == 0.0f) {
    status = kFlowInvalid;
    return;
  }
  if (re == 0.0f || pr == 0.0f) {
    nu = 0.0f;
    return;
  }
  // The logarithm needs re above 0. At re = 10000 the bracket is 1.8 * 4 - 1.5 = 5.7 and xi about
  // 0.0308.
  const float xi = std::pow(1.8f * std::log10(re) - 1.5f, -2.0f);
  const float k = xi / 8.0f;
  nu = (1.0f + std::pow(dh / l, 2.0f / 3.0f)) * 0.25f * k * re * pr /
       (1.0f + 12.7f * std::sqrt(k) * (std::pow(pr, 2.0f / 3.0f) - 1.0f));
}

void calc_nusselt_taylor(float omega, float delta, float r, float rho, float mu, float& nu,
                         int& status) {
  status = 0;
  if (mu == 0.0f) {
    status = kFlowInvalid;
    return;
  }
  const float ta = omega * omega * rho * rho * r * delta * delta * delta / (mu * mu);
  nu = ta == 0.0f ? 0.0f : 0.409f * std::pow(ta, 0.24f);
}

float calc_nusselt_plate_lam(float re, float pr) {
  if (re == 0.0f || pr == 0.0f) return 0.0f;
  return 0.664f * std::sqrt(re) * std::cbrt(pr);
}

float calc_nusselt_plate_turb(float re, float pr) {
  if (re == 0.0f || pr == 0.0f) return 0.0f;
  return 0.037f * std::pow(re, 0.8f) * pr /
         (1.0f + 2.443f * std::pow(re, -0.1f) * (std::pow(pr, 2.0f / 3.0f) - 1.0f));
}

void get_airgap_therm_conductivity_lin(float v, float length, float delta, float& lambda,
                                       int& status) {
  show("Speed ", v);
  show("Length", length);
  show("Airgap", delta);
  const float dh = 2.0f * delta;
  const float re = calc_reynolds(0.5f * v, kAirNu, dh);
  show("Reynold number", re);
  float pr = 0.0f;
  calc_prandtl(kAirRho, kAirNu, kAirCp, kAirLambda, pr, status);
  show("Prandtl number", pr);
  if (status != 0) return;
  // Both values are formed before the regime is known because the transitional range mixes them. A
  // length of 0 ends here with lambda untouched.
  float nu_lam = 0.0f, nu_turb = 0.0f;
  calc_nusselt_gap_lam(re, pr, dh, length, nu_lam, status);
  if (status != 0) return;
  calc_nusselt_gap_turb(re, pr, dh, length, nu_turb, status);
  if (status != 0) return;
  float nu = 0.0f;
  if (re < kGapLaminarLimit) {
    status = kFlowLaminar;
    std::printf(" laminare flow\n");
    nu = nu_lam;
  } else if (re > kGapTurbulentLimit) {
    status = kFlowTurbulent;
    std::printf(" turbulent flow\n");
    nu = nu_turb;
  } else {
    status = kFlowTransitional;
    std::printf(" transitional area\n");
    // g runs from 0 to 1 between the limits, so nu meets both branches without a step; re = 6150
    // gives 3850 / 7700 = 0.5.
    const float g = (re - kGapLaminarLimit) / (kGapTurbulentLimit - kGapLaminarLimit);
    nu = (1.0f - g) * nu_lam + g * nu_turb;
  }
  // lambda_eq is alpha * delta, which with dh = 2 delta is half the usual Nusselt number times
  // lambda; the 0.25 in the gap formulas and the 2 here make that half.
  lambda = 2.0f * nu * kAirLambda;
}

void get_airgap_therm_conductivity_rot(float omega, float radius, float delta, float& lambda,
                                       int& status) {
  const float dh = 2.0f * delta;
  const float length = kTwoPiF * radius;
  // Half the surface speed, as in the linear case. A radius of 0 passes the Taylor step and ends
  // as kFlowInvalid at the laminar one, its length being 0.
  const float u = 0.5f * omega * radius;
  show("Speed ", omega);
  show("Radius", radius);
  show("Airgap", delta);
  show("Length", length);
  float nu_turb = 0.0f;
  calc_nusselt_taylor(omega, delta, radius, kAirRho, kAirMu, nu_turb, status);
  if (status != 0) return;
  const float re = calc_reynolds(u, kAirNu, dh);
  show("Reynold number", re);
  float pr = 0.0f;
  calc_prandtl(kAirRho, kAirNu, kAirCp, kAirLambda, pr, status);
  show("Prandtl number", pr);
  if (status != 0) return;
  float nu_lam = 0.0f;
  calc_nusselt_gap_lam(re, pr, dh, length, nu_lam, status);
  if (status != 0) return;
  show("Nusselt turbulent", nu_turb);
  show("Nusselt laminar", nu_lam);
  float nu = 0.0f;
  // The larger number decides; there is no transitional range. omega = 100, radius = 0.1 and delta
  // = 0.001 give about 3.06 against 1.90: turbulent, lambda about 0.16.
  if (nu_turb >= nu_lam) {
    status = kFlowTurbulent;
    std::printf(" turbulent flow\n");
    nu = nu_turb;
  } else {
    status = kFlowLaminar;
    std::printf(" laminare flow\n");
    nu = nu_lam;
  }
  lambda = 2.0f * nu * kAirLambda;
}

void calc_surface_heat_transfer(float v, float length, float& alpha, int& status) {
  if (length == 0.0f) {
    status = kFlowInvalid;
    return;
  }
  const float re = calc_reynolds(v, kAirNu, length);
  float pr = 0.0f;
  calc_prandtl(kAirRho, kAirNu, kAirCp, kAirLambda, pr, status);
  if (status != 0) return;
  float nu = 0.0f;
  if (re < kGapLaminarLimit) {
    status = kFlowLaminar;
    nu = calc_nusselt_plate_lam(re, pr);
  } else if (re > kPlateTurbulentLimit) {
    status = kFlowTurbulent;
    nu = calc_nusselt_plate_turb(re, pr);
  } else {
    status = kFlowTransitional;
    const float g = (re - kGapLaminarLimit) / (kPlateTurbulentLimit - kGapLaminarLimit);
    // Unlike the gap, this mixes the values at the two limits, not at re itself.
    nu = (1.0f - g) * calc_nusselt_plate_lam(kGapLaminarLimit, pr) +
         g * calc_nusselt_plate_turb(kPlateTurbulentLimit, pr);
  }
  alpha = nu * kAirLambda / length;
}

}  // namespace quelm::calc
