// The skewed cogging-torque harmonics of the fast analytic calculation of the rotor
// identification, listed with one entry more than computed (the caller's array holds it).
#pragma once

#include <span>

namespace quelm::calc {

// `calc_skew_vals_t`: CN_SKEW(i), PHIN_SKEW(i) for i = 1..n from CN, PHIN and the skew of the
// machine (`skew_angle` degrees, `nskew` sections; calc_skew_vals of calc/ident/template), into the
// caller's arrays; then " CN_SKEW:", the entries 1..n+1 of `cn_skew` on one line (E16.9 and a
// blank each), " PHIN_SKEW:" and the phases likewise on `unit` (none for unit <= 0). Entry n+1
// is what the array holds; lines stop at the arrays' end, and n < 0 gives empty value lines.
void calc_skew_vals_t(int n, std::span<const float> cn, std::span<const float> phin,
                      std::span<float> cn_skew, std::span<float> phin_skew, int unit);

}  // namespace quelm::calc
