// `calc_ldlq_from_psi_beta`: the apparent inductances Ld = (psi_d - psi_0) / id and
// Lq = psi_q / iq of a flux-linkage grid over current amplitude and current angle beta, the
// entries of zero current, zero d current and zero q current filled with the value at zero of
// a clamped cubic spline through their neighbours (the inductance even in the current).
//
// Currents I(1..n_c) ascending (row 1 the no-load point, filled as zero current whatever its
// value) and angles beta(1..n_b) in degrees descending (column 1 taken as the angle of zero d
// current, the others negative); at most 16 each, the caller calls with both above 2. The tables
// hold n_c x n_b values column by column, the current index running fastest; id = I sin beta,
// iq = I cos beta; psi_0 of row i is its own psi_d in column 1.
#pragma once

#include <span>

namespace quelm::calc {

void calc_ldlq_from_psi_beta(int n_c, std::span<const float> currents, int n_b,
                             std::span<const float> beta, std::span<const float> psi_d,
                             std::span<const float> psi_q, std::span<float> l_d,
                             std::span<float> l_q);

}  // namespace quelm::calc
