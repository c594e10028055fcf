// The equivalent thermal conductivity of an air gap (conduction and convection of moving air,
// through Reynolds, Prandtl and Nusselt numbers) for a linear and a rotating machine, and the
// heat-transfer coefficient of a surface swept by air. Air: rho 1.204 kg/m^3, nu 1.56e-5
// m^2/s, c_p 1005 J/(kg K), lambda 0.0262 W/(m K), mu 1.82e-5 Pa s. Single precision, as the
// values are typed in.
#pragma once

namespace quelm::calc {

// Flow regimes (the status beside a result); kFlowInvalid leaves the result unchanged.
inline constexpr int kFlowLaminar = 1;
inline constexpr int kFlowTurbulent = 2;
inline constexpr int kFlowTransitional = 3;
inline constexpr int kFlowInvalid = -1;

float calc_reynolds(float u, float nu, float d);
void calc_prandtl(float rho, float nu, float cp, float lambda, float& pr, int& status);
void calc_nusselt_gap_lam(float re, float pr, float dh, float l, float& nu, int& status);
void calc_nusselt_gap_turb(float re, float pr, float dh, float l, float& nu, int& status);
void calc_nusselt_taylor(float omega, float delta, float r, float rho, float mu, float& nu,
                         int& status);
float calc_nusselt_plate_lam(float re, float pr);
float calc_nusselt_plate_turb(float re, float pr);

// Speed v (m/s), gap length L (m), air gap delta (m): lambda_eq (W/(m K)) and the regime.
// The inputs and numbers go to the console.
void get_airgap_therm_conductivity_lin(float v, float length, float delta, float& lambda,
                                       int& status);
// Angular speed omega (rad/s), gap radius R (m), air gap delta (m).
void get_airgap_therm_conductivity_rot(float omega, float radius, float delta, float& lambda,
                                       int& status);
// Speed v (m/s) along a length L (m): alpha (W/(m^2 K)); nothing is printed.
void calc_surface_heat_transfer(float v, float length, float& alpha, int& status);

}  // namespace quelm::calc
