// The stress quantities of the plane mechanical model: the x/y components, the polar
// components about the origin and the three equivalent stresses, from one element's
// (sigma_x, sigma_y, tau_xy) in Pa. The component quantities are magnitudes; von Mises and
// Tresca are never negative; Rankine (the larger principal stress) keeps its sign.
#pragma once

#include <string>

namespace quelm::calc {

// Quantity codes (the script constants `Sigma_x` .. `Rankin`).
inline constexpr int kStressSigmaX = 21;
inline constexpr int kStressSigmaY = 22;
inline constexpr int kStressTauXY = 23;
inline constexpr int kStressSigmaR = 24;
inline constexpr int kStressSigmaPhi = 25;
inline constexpr int kStressTauRPhi = 26;
inline constexpr int kStressVonMises = 27;
inline constexpr int kStressTresca = 28;
inline constexpr int kStressRankine = 29;

inline bool stress_code_valid(int code) { return code >= kStressSigmaX && code <= kStressRankine; }

// The value of quantity `code` (21..29); phi the polar angle of the element centre. False for
// any other code (value untouched).
bool stress_quantity(int code, double sx, double sy, double txy, double phi, double& value);

// The 60-character text of the single-element display: label, value in N/mm^2 as F10.3 at
// column 40, "N/mm2" at column 53.
std::string stress_value_text(int code, double value_n_mm2);

}  // namespace quelm::calc
