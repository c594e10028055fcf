// The air-gap field from node potentials: the solved vector potentials of the nodes on the
// outer and inner arc of an air-gap band (a closed loop of node chains) are turned into two
// Fourier series and joined into the solution of the Laplace equation in the annulus between
// the two mean radii,
//   A(r, θ) = c0 + b0 ln r + Σ_{n=1}^{M−1} (C_n rⁿ + D_n r⁻ⁿ) cos nθ + (E_n rⁿ + F_n r⁻ⁿ) sin nθ.
// From it come the potential, B_r = (1/r) ∂A/∂θ and B_t = −∂A/∂r (mean term −b0/r), the Maxwell
// force densities and the force and torque per metre of axial length, anywhere in the band.
// Powers and coefficients are carried in extended precision (orders reach 999).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "qsl/airgap/agnp_coefficients.h"

namespace quelm::qsl {

inline constexpr int kAgnpMaxLoopNodes = 1000;
inline constexpr int kAgnpMaxListEntries = 2000;

// The set kept by `evalBNP_fourcoeff` for the other commands (zero at the start).
AgnpCoefficients& agnp_state();

// One sampled curve of a node list: radius, angle (rad) and potential per entry.
struct AgnpCurve {
  std::vector<float> r, theta, v;
};

// The series of a closed curve (its last entry the first one moved by 2π), by exact
// integration of the piecewise-linear interpolant: a0, and a_n, b_n for n = 1 ... ⌊N/2⌋−1 (index
// 0 unused). With `check_division`, false when two neighbouring entries lie less than 2e-6 rad
// apart; without it, a segment of no length adds nothing.
bool agnp_fourier(const AgnpCurve& curve, double& a0, std::vector<double>& a,
                  std::vector<double>& b, bool check_division = true);
// The value of the series at θ.
double agnp_series(double a0, const std::vector<double>& a, const std::vector<double>& b,
                   float theta);

// Completes the curve of one period to the full circle of q periods (q >= 2): period k shifted
// by 2πk/q, its values multiplied by the nearest integer of v_0 over the last value so far, each
// period starting on the last entry of the one before. When v_0 or that value is below 1e-3 of
// the curve's largest magnitude, the sign comes from the slopes at the two ends instead.
void agnp_complete_periods(AgnpCurve& curve, int q);

// The coefficients of the annulus between the inner mean radius ri and the outer ro whose
// potentials on the two circles are the two series (M = ⌊min(Ni, No)/2⌋).
void agnp_annulus(double ri, double ro, double a0_i, const std::vector<double>& a_i,
                  const std::vector<double>& b_i, double a0_o, const std::vector<double>& a_o,
                  const std::vector<double>& b_o, int harm_count, AgnpCoefficients& out);

// The coefficient set from the loop of node chains found from (x, y) (m): 1 with M and the
// outer and inner mean radii, or 0 with the failure message (the set untouched). The loop
// nodes are marked in the current picture.
int evalAGNP_fourcoeff(float x, float y, AgnpCoefficients& set, int& harm_count, float& r_outer,
                       float& r_inner, std::string& message);

// The potential at (r, θ).
double evalAGNP_vecpot(const AgnpCoefficients& set, double r, float theta);
// Amplitude and phase of harmonic n of the potential (n = 0: the mean b0 ln r + c0); false,
// with zeros, for n outside 0 ... M−1.
bool evalAGNP_Avecpot(const AgnpCoefficients& set, double r, int n, double& amplitude,
                      double& phase);
// B_r and B_t at (r, θ).
void evalAGNP_induc(const AgnpCoefficients& set, double r, float theta, double& br, double& bt);
// Amplitudes and phases of harmonic n of B_r and B_t; false, with zeros, for n outside
// 0 ... M−1 (n = 0 gives zeros and true).
bool evalAGNP_Ainduc(const AgnpCoefficients& set, double r, int n, double& br_amplitude,
                     double& bt_amplitude, double& br_phase, double& bt_phase);
// The normal (B_r² − B_t²)/2μ0 and tangential B_r B_t/μ0 force densities at (r, θ).
void evalAGNP_forcedens(const AgnpCoefficients& set, double r, float theta, double& fn,
                        double& ft);
// Amplitude and phase of harmonic n of the normal force density; false, with zeros, unless
// 1 <= n < M.
bool evalAGNP_Aforcedens(const AgnpCoefficients& set, double r, int n, double& amplitude,
                         double& phase);
// Force (F_x, F_y) and torque per metre of axial length on what lies inside the band (torque
// counter-clockwise positive).
void evalAGNP_forcetorq(const AgnpCoefficients& set, double& fx, double& fy, double& torque);
// The angle of a point as the coefficient computation takes it: atan2 rounded to 1e-9, in
// [0, 2π).
float evalAGNP_angle(float x, float y);

}  // namespace quelm::qsl
